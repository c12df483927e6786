#pragma once
// The user waveforms that the open sequence needs but the instrument's slots
// do not hold, as the sequence-file reader found them. The mismatch dialog
// lists the entries and removes each one it writes.

#include <QList>
#include <QString>

namespace ivra {

struct WaveMismatch {
    enum Kind { UserFile = 0, FactoryWave = 6 };

    QString slot; // slot number as text, "1" to "16"
    QString name; // waveform name
    QString path; // source file name, or "デフォルト波形" for a factory waveform
    int kind = UserFile;

    bool operator==(const WaveMismatch&) const = default;
};

class WaveMismatchList {
public:
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const WaveMismatch& at(int i) const { return m_entries.at(i); }
    const QList<WaveMismatch>& entries() const { return m_entries; }

    void clear() { m_entries.clear(); }
    void append(const WaveMismatch& entry) { m_entries.append(entry); }
    void removeAt(int i)
    {
        if (i >= 0 && i < count()) {
            m_entries.removeAt(i);
        }
    }

private:
    QList<WaveMismatch> m_entries;
};

} // namespace ivra
