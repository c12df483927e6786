/*
 * Keeps a newest-first list of distinct texts, capped at a limit, and stores it in the profile in
 * two layouts. One uses numbered keys from prefix0 upward, newest first, ending at the first empty
 * value. The other uses a fixed number of slots with the oldest kept entry in slot 0. push trims
 * when the rules ask, removes every equal entry under the match rule and puts the text in front,
 * and each change to the entries or the limit ends in cut.
 */
#include "controls/HistoryList.h"

#include "platform/NumberText.h"
#include "platform/Profile.h"

namespace ivra {

namespace {
// This is the highest key index the removal loops look at.
constexpr int kLastStoredIndex = 999;
}

HistoryList::HistoryList() = default;

HistoryList::HistoryList(Rules rules) : m_rules(rules)
{
    // A limit below 1 is raised to 1, so the list can always hold the newest entry.
    m_rules.limit = qMax(1, m_rules.limit);
}

QString HistoryList::keyFor(const QString& prefix, int index)
{
    return num::sprintf("%s%d", prefix, index);
}

int HistoryList::indexOf(const QString& text) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].compare(text, m_rules.match) == 0) {
            return i;
        }
    }
    return -1;
}

int HistoryList::push(const QString& text)
{
    // Empty input, after trimming when the rules ask for it, adds nothing and returns -1.
    const QString t = m_rules.trim ? text.trimmed() : text;
    if (t.isEmpty()) {
        return -1;
    }
    // Walking backwards keeps the indices valid while removing; pushing "a" onto [b, A, c] with
    // case-insensitive matching gives [a, b, c].
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].compare(t, m_rules.match) == 0) {
            m_entries.removeAt(i);
        }
    }
    m_entries.prepend(t);
    cut();
    return 0;
}

void HistoryList::setLimit(int limit)
{
    m_rules.limit = qMax(1, limit);
    cut();
}

void HistoryList::setEntries(const QStringList& newestFirst)
{
    m_entries = newestFirst;
    cut();
}

void HistoryList::cut()
{
    while (m_entries.size() > m_rules.limit) {
        m_entries.removeLast();
    }
}

void HistoryList::readNewestFirst(const Profile& profile, const QString& section, const QString& prefix)
{
    m_entries.clear();
    // Reading stops at the first missing or empty key, so a gap hides every later entry.
    for (int i = 0; i < m_rules.limit; ++i) {
        const QString value = profile.getString(section, keyFor(prefix, i), QString());
        if (value.isEmpty()) {
            break;
        }
        m_entries.append(value);
    }
}

void HistoryList::writeNewestFirst(Profile& profile, const QString& section, const QString& prefix) const
{
    const int n = int(m_entries.size());
    for (int i = 0; i < n; ++i) {
        profile.writeString(section, keyFor(prefix, i), m_entries[i]);
    }
    // Removes leftover keys from a longer earlier list, stopping at the first absent key: writing
    // 2 entries over 5 stored ones removes keys 2 to 4.
    for (int i = n; i <= kLastStoredIndex && profile.contains(section, keyFor(prefix, i)); ++i) {
        profile.remove(section, keyFor(prefix, i));
    }
}

void HistoryList::eraseNewestFirst(Profile& profile, const QString& section, const QString& prefix)
{
    for (int i = 0; i <= kLastStoredIndex && profile.contains(section, keyFor(prefix, i)); ++i) {
        profile.remove(section, keyFor(prefix, i));
    }
}

void HistoryList::readSlots(const Profile& profile, const QString& section, const QString& prefix, int slots)
{
    m_entries.clear();
    for (int i = 0; i < slots; ++i) {
        const QString value = profile.getString(section, keyFor(prefix, i), QString());
        if (!value.isEmpty()) {
            // Prepending makes the last filled slot the newest entry, the reverse of the slot
            // order.
            m_entries.prepend(value);
        }
    }
    cut();
}

void HistoryList::writeSlots(Profile& profile, const QString& section, const QString& prefix, int slots) const
{
    // With 5 entries and 3 slots, only the 3 newest are written: slot 0 gets entry 2 and slot 2
    // gets entry 0, and any unused slots are written empty.
    const int n = qMin(int(m_entries.size()), slots);
    for (int i = 0; i < slots; ++i) {
        // Slot 0 holds the oldest kept entry.
        profile.writeString(section, keyFor(prefix, i), i < n ? m_entries[n - 1 - i] : QString());
    }
}

} // namespace ivra
