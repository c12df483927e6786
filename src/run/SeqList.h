#pragma once
// The rows of a continuous-sequence list as its editor and its runner show
// them: each row a run number and an entry (path, file name, judgement). The
// run number stays with its row when entries move; deleting a row leaves the
// other numbers as they are, and a new row takes the largest number + 1, so
// no two rows share one. Every change of an entry, the judgement included,
// marks the list modified.

#include "run/SeqListFile.h"

namespace ivra {

class SeqList {
public:
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const SeqListEntry& entry(int row) const { return m_entries.at(row); }
    const QList<SeqListEntry>& entries() const { return m_entries; }
    QStringList paths() const { return pathsOf(m_entries); }
    static QStringList pathsOf(const QList<SeqListEntry>& entries);

    // The rows of a list just read; not modified.
    void setEntries(const QList<SeqListEntry>& entries);
    void clear();

    // A new last row with the judgement "OK"; returns its row.
    int add(const QString& path, const QString& name);
    // False (nothing changes) for a row that does not exist.
    bool remove(int row);
    // Swap the entry with the one above or below; false at the end of the list.
    bool moveUp(int row);
    bool moveDown(int row);
    bool setJudgement(int row, const QString& judgement);

    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

private:
    bool swap(int a, int b);

    QList<SeqListEntry> m_entries;
    bool m_modified = false;
};

} // namespace ivra
