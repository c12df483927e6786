// libFuzzer target: any bytes as a waveform file. The file is read; what reads
// is generated and written again, and what is written must read back and
// write to the same lines. Nothing may crash, leak or trip a sanitizer.

#include "platform/TextFile.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/WaveGenerator.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = ivra::text::decode(bytes);
    const ivra::ArbWaveFile::ReadResult read = ivra::ArbWaveFile::parse(text);
    if (!read.ok) {
        if (read.message.isEmpty()) {
            std::abort(); // every refusal says why
        }
        return 0;
    }
    ivra::ArbWaveRecord record = read.record;
    ivra::WaveGenerator::generate(record);

    const QChar separator = text.section(u'\n', 0, 0).contains(u'\t') ? QChar(u'\t') : QChar(u',');
    const auto shapeKind = ivra::ArbWaveFile::ShapeKind::AsDefaultShape;
    const QStringList lines = ivra::ArbWaveFile::format(read.record, separator, nullptr, shapeKind);
    if (lines.isEmpty()) {
        return 0; // a name the writer refuses (not storable in CP932)
    }
    const ivra::ArbWaveFile::ReadResult again = ivra::ArbWaveFile::parse(lines.join(QStringLiteral("\r\n")));
    if (!again.ok || ivra::ArbWaveFile::format(again.record, separator, nullptr, shapeKind) != lines) {
        std::abort(); // the program must read back what it wrote, unchanged
    }
    return 0;
}
