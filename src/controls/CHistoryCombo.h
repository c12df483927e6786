#pragma once
// Combo box with a most-recent-first history that it keeps in the profile:
// entry i under key prefix + i of its section, and the text that was current
// under the current key (the key prefix when none is given, "Last" when that
// is empty too). Equal texts are matched ignoring case; blanks around a
// pushed text are trimmed. Editable by default.

#include "controls/HistoryList.h"

#include <QComboBox>

namespace ivra {

class Profile;

class CHistoryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CHistoryCombo(QWidget* parent = nullptr);

    // Puts the text on top of the list (trimmed, an older equal entry
    // removed, the list cut to the limit) and selects it. Returns 0, or -1
    // for an empty text.
    int PushEntry(const QString& text);
    void PushCurrentText(bool onlyIfNotEmpty = true);

    // Reads the history from the profile and remembers where it came from;
    // returns the current text (with restore) or the last entry read.
    QString ReadEntries(Profile& profile, const QString& section, const QString& keyPrefix,
                        const QString& currentKey = QString(), bool restoreCurrent = true);
    // Stores the history where ReadEntries found it (nothing before that).
    void WriteEntries(bool push = true);
    // Empties the list; with erase, also deletes the stored history.
    void ClearHistory(bool erase = true);

    void SetEntryLimit(int count);
    int entryLimit() const { return m_history.limit(); }

    // Replaces the list; returns the window text. A null list empties it.
    QString SetEntries(const QStringList* entries, bool selectFirst = true);
    // Replaces the list with the tokens of text split at any delimiter
    // character, then selects current (when given). An empty text changes nothing.
    void SetEntriesFromText(const QString& text, const QString* current = nullptr,
                            const QString& delimiters = QStringLiteral("\r\n"));
    // Returns the window text (taken before the push); fills entriesText with
    // every entry joined by separator.
    QString GetEntriesText(bool push, QString& entriesText, const QString& separator = QStringLiteral("\r\n"));

    QStringList entries() const { return m_history.entries(); }

private:
    void fillList();
    void selectText(const QString& text, bool clearWhenAbsent);
    QString currentKey() const;

    HistoryList m_history;
    Profile* m_profile = nullptr;
    QString m_section;
    QString m_prefix;
    QString m_currentKey;
    bool m_restoreCurrent = true;
};

} // namespace ivra
