/*
 * Records the simulator's traffic in order under one mutex, so the transports' thread and a test
 * thread can use it at the same time. add writes each entry as one formatted line to the open file
 * and flushes it, then appends the entry to memory and trims the oldest entries once the limit is
 * exceeded. The readers return copies, and received and sent filter by direction and strip
 * terminators.
 */
#include "Transcript.h"

#include "platform/NumberText.h"

namespace ivra::sim {

// "OK\r\n", "OK\n" and "OK\r" all give "OK"; only one LF and then one CR are removed.
QByteArray TranscriptEntry::text() const
{
    QByteArray t = bytes;
    if (t.endsWith('\n')) {
        t.chop(1);
    }
    if (t.endsWith('\r')) {
        t.chop(1);
    }
    return t;
}

bool Transcript::openFile(const QString& path, QString* error)
{
    std::lock_guard lock(m_mutex);
    // Opening another path closes the previous file, so later entries go only to the new one.
    m_file.close();
    m_file.setFileName(path);
    // Append keeps earlier runs' lines, and Text mode applies the platform's line ending.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error) {
            *error = m_file.errorString();
        }
        return false;
    }
    return true;
}

void Transcript::add(TranscriptEntry entry)
{
    std::lock_guard lock(m_mutex);
    if (m_file.isOpen()) {
        // Written before the memory trim, so the file gets every entry whatever the limit.
        m_file.write(formatEntry(entry).toUtf8() + '\n');
        // Flushed on each entry, so the file is current while the simulator is still running.
        m_file.flush();
    }
    m_entries.append(std::move(entry));
    if (m_limit > 0 && m_entries.size() > m_limit) {
        // With a limit of 3 and 4 entries, the single oldest entry is removed.
        m_entries.remove(0, m_entries.size() - m_limit);
    }
}

void Transcript::setMemoryLimit(int entries)
{
    std::lock_guard lock(m_mutex);
    // Takes effect on the next add; entries already held are not trimmed now.
    m_limit = entries;
}

void Transcript::clear()
{
    std::lock_guard lock(m_mutex);
    // Only memory is cleared, and the file keeps what it has.
    m_entries.clear();
}

QList<TranscriptEntry> Transcript::entries() const
{
    std::lock_guard lock(m_mutex);
    // A copy made under the lock, so the caller can use it after other threads add more.
    return m_entries;
}

QList<QByteArray> Transcript::received() const
{
    std::lock_guard lock(m_mutex);
    QList<QByteArray> out;
    for (const auto& e : m_entries) {
        if (e.direction == TranscriptEntry::Direction::Received) {
            out.append(e.text());
        }
    }
    return out;
}

QList<QByteArray> Transcript::sent() const
{
    std::lock_guard lock(m_mutex);
    QList<QByteArray> out;
    for (const auto& e : m_entries) {
        if (e.direction == TranscriptEntry::Direction::Sent) {
            out.append(e.text());
        }
    }
    return out;
}

int Transcript::size() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

QString Transcript::escape(const QByteArray& bytes)
{
    QString out;
    // Only a lower bound, since escaped bytes take two to four characters.
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += QStringLiteral("\\n");
        } else if (c == '\r') {
            out += QStringLiteral("\\r");
        } else if (c == '\\') {
            out += QStringLiteral("\\\\");
        } else if (c < 0x20 || c >= 0x7f) {
            out += num::sprintf("\\x%02X", static_cast<int>(c));
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString Transcript::formatEntry(const TranscriptEntry& entry)
{
    const char* dir = "--";
    switch (entry.direction) {
    case TranscriptEntry::Direction::Received:
        dir = "<<";
        break;
    case TranscriptEntry::Direction::Sent:
        dir = ">>";
        break;
    case TranscriptEntry::Direction::Event:
        dir = "--";
        break;
    }
    // Event text is written as UTF-8 without escaping, while received and sent bytes are escaped.
    return entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(' ') + QLatin1String(dir) +
           QLatin1Char(' ') + entry.transport + QLatin1Char(' ') +
           (entry.direction == TranscriptEntry::Direction::Event ? QString::fromUtf8(entry.bytes)
                                                                 : escape(entry.bytes));
}

} // namespace ivra::sim
