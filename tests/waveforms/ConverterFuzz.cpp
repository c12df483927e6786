// libFuzzer target: any bytes as a file for the text-data converter. The
// first two bytes choose the start line and the column; the rest is the file.
// A load gives 10 to 10000 values or says why it failed, and what loads can be
// resampled and scaled. Nothing may crash, leak or trip a sanitizer.

#include "platform/TextFile.h"
#include "waveforms/TextConverter.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int startLine = data[0] % 8;
    const int column = data[1] % 12;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const ivra::TextConverter::Load load = ivra::TextConverter::parse(ivra::text::decode(bytes), startLine, column);
    if (!load.ok) {
        if (load.message.isEmpty()) {
            std::abort(); // every refusal says why
        }
        return 0;
    }
    const auto count = static_cast<int>(load.values.size());
    if (count < ivra::TextConverter::MinValues || count > ivra::TextConverter::MaxValues) {
        std::abort();
    }
    const ivra::TextConverter::Points points = ivra::TextConverter::resample(load.values, 0, count - 1);
    const QList<double> scaled = ivra::TextConverter::scale(QList<double>(points.begin(), points.end()), -1.0, 1.0);
    ivra::TextConverter::toSamples(scaled);
    return 0;
}
