#pragma once
// Everything the simulated instrument received and sent, in order, with a
// time stamp: kept in memory for tests and optionally appended to a file.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>

namespace ivra::sim {

struct TranscriptEntry {
    enum class Direction { Received, Sent, Event };
    Direction direction = Direction::Event;
    bool block = false;  // the bytes hold an IEEE 488.2 definite-length block
    QDateTime time;      // wall-clock time of the simulator's clock
    std::int64_t ms = 0; // monotonic milliseconds of the simulator's clock
    QByteArray bytes;    // exactly as on the wire, terminator included
    QString transport;   // "tcp", "pty", "vxi11", "local"

    // The bytes without a trailing LF, CR LF or CR.
    QByteArray text() const;
};

class Transcript {
public:
    Transcript() = default;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Appends every later entry to the file as one text line each; false when
    // the file cannot be opened.
    bool openFile(const QString& path, QString* error = nullptr);

    // Keeps at most this many entries in memory, dropping the oldest (0: all).
    // The file, when open, still receives every entry.
    void setMemoryLimit(int entries);

    void add(TranscriptEntry entry);
    void clear();

    QList<TranscriptEntry> entries() const;
    // The received messages (terminator removed), in order.
    QList<QByteArray> received() const;
    // The replies sent (terminator removed), in order.
    QList<QByteArray> sent() const;
    int size() const;

    // One entry as the file shows it: time, direction, transport and the bytes
    // with control and non-ASCII bytes escaped ("\n", "\r", "\xHH"), so that a
    // terminator is visible.
    static QString formatEntry(const TranscriptEntry& entry);
    static QString escape(const QByteArray& bytes);

private:
    mutable std::mutex m_mutex;
    QList<TranscriptEntry> m_entries;
    QFile m_file;
    int m_limit = 0;
};

} // namespace ivra::sim
