#pragma once
// The user-waveform slots on the wire: 1024 signed 16-bit samples as an
// IEEE 488.2 block "#42048" with each sample low byte first, and titles
// between double quotes.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace ivra::moxwave {

inline constexpr int kSampleCount = 1024;
inline constexpr int kBlockBytes = 2048;
inline constexpr int kHeaderLength = 6;                              // "#42048"
inline constexpr int kReadLength = kHeaderLength + kBlockBytes + 11; // room for the terminator, as asked

// "USER%d:DATA #42048" followed by the samples; empty unless 1024 samples.
QByteArray writeBlock(int slot, const QList<std::int16_t>& samples);
// The samples of a block reply (exactly the block, as the link read it);
// false for another header or another length.
bool readBlock(const QByteArray& reply, QList<std::int16_t>& samples);
// A title that can stand between double quotes of one command: no quote,
// semicolon or control character.
bool isValidTitle(const QString& title);
// A title reply without its surrounding blanks and double quotes.
QString titleOf(const QString& reply);

} // namespace ivra::moxwave
