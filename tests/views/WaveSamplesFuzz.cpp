// libFuzzer target: any bytes as a user-waveform file whose samples the step
// diagram draws. A read gives 1024 samples, each a 16-bit value (0 where the
// file did not give one), and names the first line it could not use unless it
// used them all. Nothing may crash, leak or trip a sanitizer.

#include "platform/TextFile.h"
#include "views/WaveSampleCache.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = ivra::text::splitLines(ivra::text::decode(bytes));
    const ivra::views::WaveSampleCache::Result read = ivra::views::WaveSampleCache::parse(lines);
    if (!read.samples || (read.problem.isEmpty() && lines.size() < 1025)) {
        std::abort();
    }
    for (const double v : *read.samples) {
        if (!(v >= -32768.0 && v <= 32767.0)) {
            std::abort();
        }
    }
    return 0;
}
