#pragma once
// The instrument's error queue, answered by "SYST:ERR?" in the SCPI form
// <code>,"<text>" ("0,\"No error\"" when empty).

#include <QByteArray>
#include <QList>

namespace ivra::sim {

namespace scpi_error {
inline constexpr int kCommand = -100;
inline constexpr int kSyntax = -102;
inline constexpr int kDataType = -104;
inline constexpr int kParameterNotAllowed = -108;
inline constexpr int kMissingParameter = -109;
inline constexpr int kUndefinedHeader = -113;
inline constexpr int kHeaderSuffixOutOfRange = -114;
inline constexpr int kStringData = -151;
inline constexpr int kBlockData = -161;
inline constexpr int kExecution = -200;
inline constexpr int kSettingsConflict = -221;
inline constexpr int kDataOutOfRange = -222;
inline constexpr int kTooMuchData = -223;
inline constexpr int kIllegalParameter = -224;
inline constexpr int kOutOfMemory = -225;
inline constexpr int kDataStale = -230;
inline constexpr int kQueueOverflow = -350;
} // namespace scpi_error

class ErrorQueue {
public:
    static constexpr int kCapacity = 16;

    // Adds an error; when the queue is full the last entry becomes -350.
    void push(int code);
    // Removes and returns the oldest entry in the reply form.
    QByteArray pop();
    // Removes and returns the oldest code; 0 when the queue is empty.
    int popCode() { return m_codes.isEmpty() ? 0 : m_codes.takeFirst(); }
    int count() const { return static_cast<int>(m_codes.size()); }
    void clear() { m_codes.clear(); }
    QList<int> codes() const { return m_codes; }

    static QByteArray text(int code);
    static QByteArray format(int code);

private:
    QList<int> m_codes;
};

} // namespace ivra::sim
