/*
 * Converts user-waveform samples and titles to and from their wire form. writeBlock and readBlock
 * are inverse codecs over the fixed 2048-byte block, while isValidTitle and titleOf guard and trim
 * title text.
 */
#include "instrument/mox/MoxUserWave.h"

#include "platform/NumberText.h"

namespace ivra::moxwave {

QByteArray writeBlock(int slot, const QList<std::int16_t>& samples)
{
    if (samples.size() != kSampleCount) {
        return {};
    }
    // Each sample adds two bytes after this header, low byte first: -2 (0xFFFE) becomes 0xFE, then
    // 0xFF.
    QByteArray block = num::format("USER%d:DATA #42048", {slot}).toLatin1();
    block.reserve(block.size() + kBlockBytes);
    for (const std::int16_t sample : samples) {
        // Converting to unsigned first keeps the shift defined for negative samples.
        const auto v = static_cast<std::uint16_t>(sample);
        block.append(static_cast<char>(v & 0xFF));
        block.append(static_cast<char>(v >> 8));
    }
    return block;
}

bool readBlock(const QByteArray& reply, QList<std::int16_t>& samples)
{
    // The length must be exact, 6 + 2048 = 2054 bytes. Because samples is cleared only after this
    // check, a refused reply leaves it unchanged.
    if (!reply.startsWith("#42048") || reply.size() != kHeaderLength + kBlockBytes) {
        return false;
    }
    samples.clear();
    samples.reserve(kSampleCount);
    for (int i = 0; i < kSampleCount; ++i) {
        const auto low = static_cast<std::uint8_t>(reply[kHeaderLength + 2 * i]);
        const auto high = static_cast<std::uint8_t>(reply[kHeaderLength + 2 * i + 1]);
        // The bytes are rebuilt into the 16-bit pattern and then read as signed, so 0xFE, 0xFF
        // gives back -2.
        samples << static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    return true;
}

bool isValidTitle(const QString& title)
{
    // A backslash at the end would escape the closing quote of the command.
    if (title.endsWith(u'\\')) {
        return false;
    }
    for (const QChar c : title) {
        // A quote would end the quoted title early, and a semicolon would start another command.
        if (c == u'"' || c == u';' || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QString titleOf(const QString& reply)
{
    QString title = reply.trimmed();
    // Any number of quotes is stripped at each end, so ' "Ramp" ' gives Ramp; quotes inside the
    // title stay.
    while (title.startsWith(u'"')) {
        title.remove(0, 1);
    }
    while (title.endsWith(u'"')) {
        title.chop(1);
    }
    return title.trimmed();
}

} // namespace ivra::moxwave
