#pragma once
// A most-recent-first history of texts (file paths, commands) with a limit,
// and its storage in the profile. The history combo box and the command
// console share these rules; each picks how equal texts are matched and
// whether blanks are trimmed.

#include <QString>
#include <QStringList>

namespace ivra {

class Profile;

class HistoryList {
public:
    struct Rules {
        int limit = 10;
        Qt::CaseSensitivity match = Qt::CaseInsensitive;
        bool trim = true;
    };

    // The history combo box: equal texts ignoring case, blanks trimmed.
    static Rules comboRules(int limit = 10) { return {limit, Qt::CaseInsensitive, true}; }
    // The command console: ten commands exactly as sent, equal only with the
    // same case; stored with readSlots/writeSlots under "Cmd0" to "Cmd9".
    static Rules commandRules() { return {10, Qt::CaseSensitive, false}; }

    HistoryList();
    explicit HistoryList(Rules rules);

    // Puts the text on top, removes older equal entries and the entries
    // beyond the limit. Returns 0, or -1 (nothing changed) for an empty text.
    int push(const QString& text);

    void setLimit(int limit); // drops the entries beyond it
    int limit() const { return m_rules.limit; }
    const Rules& rules() const { return m_rules; }

    // Replaces the entries (newest first) as given, cut to the limit.
    void setEntries(const QStringList& newestFirst);
    void clear() { m_entries.clear(); }

    const QStringList& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    int indexOf(const QString& text) const; // by the match rule; -1 when absent

    // Storage with the newest entry under prefix + "0" (the history combo).
    // Reading stops at the first missing or empty value and at the limit.
    void readNewestFirst(const Profile& profile, const QString& section, const QString& prefix);
    // Writes prefix + i for every entry and deletes the values after them
    // that a longer history left behind.
    void writeNewestFirst(Profile& profile, const QString& section, const QString& prefix) const;
    // Deletes prefix + 0, prefix + 1, ... up to the first missing value.
    static void eraseNewestFirst(Profile& profile, const QString& section, const QString& prefix);

    // Storage in a fixed number of slots, oldest first from prefix + "0"
    // without gaps (the command console's "Cmd0" to "Cmd9"). Every slot is
    // written; slots without an entry hold an empty text.
    void readSlots(const Profile& profile, const QString& section, const QString& prefix, int slots);
    void writeSlots(Profile& profile, const QString& section, const QString& prefix, int slots) const;

    static QString keyFor(const QString& prefix, int index);

private:
    void cut();

    Rules m_rules;
    QStringList m_entries;
};

} // namespace ivra
