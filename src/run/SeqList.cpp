/*
 * Keeps the rows in a QList and sets the modified flag on each change that goes through add,
 * remove, the moves or setJudgement.
 */
#include "run/SeqList.h"

#include <algorithm>

namespace ivra {

QStringList SeqList::pathsOf(const QList<SeqListEntry>& entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const SeqListEntry& e : entries) {
        out << e.path;
    }
    return out;
}

void SeqList::setEntries(const QList<SeqListEntry>& entries)
{
    // A list just loaded counts as unmodified.
    m_entries = entries;
    m_modified = false;
}

void SeqList::clear()
{
    m_entries.clear();
}

// Scans for the largest run number, not the size: with numbers 1 and 3 left, the new row gets 4;
// an empty list starts at 1.
int SeqList::add(const QString& path, const QString& name)
{
    int largest = 0;
    for (const SeqListEntry& e : m_entries) {
        largest = std::max(largest, e.runNumber);
    }
    m_entries.append({path, name, QStringLiteral("OK"), largest + 1});
    m_modified = true;
    return size() - 1;
}

bool SeqList::remove(int row)
{
    if (row < 0 || row >= size()) {
        return false;
    }
    m_entries.removeAt(row);
    m_modified = true;
    return true;
}

// Swaps path, name and judgement only, so each row keeps its run number. Indexes outside the list
// return false with nothing changed.
bool SeqList::swap(int a, int b)
{
    if (a < 0 || b < 0 || a >= size() || b >= size()) {
        return false;
    }
    SeqListEntry& first = m_entries[a];
    SeqListEntry& second = m_entries[b];
    // The run number belongs to the row.
    std::swap(first.path, second.path);
    std::swap(first.name, second.name);
    std::swap(first.judgement, second.judgement);
    m_modified = true;
    return true;
}

bool SeqList::moveUp(int row)
{
    // Row 0 returns false before swap; swap rejects any other row outside the list.
    return row > 0 && swap(row, row - 1);
}

bool SeqList::moveDown(int row)
{
    return row + 1 < size() && swap(row, row + 1);
}

bool SeqList::setJudgement(int row, const QString& judgement)
{
    if (row < 0 || row >= size()) {
        return false;
    }
    // Setting the same judgement again leaves the modified flag as it is.
    if (m_entries[row].judgement != judgement) {
        m_entries[row].judgement = judgement;
        m_modified = true;
    }
    return true;
}

} // namespace ivra
