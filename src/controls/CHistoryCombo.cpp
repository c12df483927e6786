/*
 * Editable combo box whose items mirror a HistoryList; every change to the history ends in
 * fillList, which rebuilds the items. ReadEntries must come first for persistence. It records the
 * profile, section, key prefix and current key that WriteEntries and ClearHistory later use, and
 * before it those two leave the profile alone. The profile is kept by pointer, so it must stay
 * alive while either can be called.
 */
#include "controls/CHistoryCombo.h"

#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <QLineEdit>

namespace ivra {

CHistoryCombo::CHistoryCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The list keeps history order; Enter does not add items by itself.
    setInsertPolicy(QComboBox::NoInsert);
}

void CHistoryCombo::fillList()
{
    // Signals are blocked so listeners do not see the transient empty list and the index changes
    // of the rebuild.
    const QSignalBlocker block(this);
    clear();
    addItems(m_history.entries());
}

int CHistoryCombo::PushEntry(const QString& text)
{
    // A negative result means the push was refused; the list and the selection stay as they were.
    if (m_history.push(text) < 0) {
        return -1;
    }
    fillList();
    // The pushed text is now the top item.
    setCurrentIndex(0);
    return 0;
}

void CHistoryCombo::PushCurrentText(bool onlyIfNotEmpty)
{
    const QString text = currentText();
    if (onlyIfNotEmpty && text.trimmed().isEmpty()) {
        return;
    }
    PushEntry(text);
}

QString CHistoryCombo::currentKey() const
{
    if (!m_currentKey.isEmpty()) {
        return m_currentKey;
    }
    if (!m_prefix.isEmpty()) {
        return m_prefix;
    }
    return QStringLiteral("Last");
}

void CHistoryCombo::selectText(const QString& text, bool clearWhenAbsent)
{
    // A text found in the history selects its item. Otherwise an editable box shows the text
    // without adding it, and a non-editable box loses its selection only when clearWhenAbsent is
    // set.
    const int i = m_history.indexOf(text);
    if (i >= 0) {
        setCurrentIndex(i);
    } else if (isEditable()) {
        setEditText(text);
    } else if (clearWhenAbsent) {
        setCurrentIndex(-1);
    }
}

QString CHistoryCombo::ReadEntries(Profile& profile, const QString& section, const QString& keyPrefix,
                                   const QString& currentKey, bool restoreCurrent)
{
    // Nothing is remembered in this case, so WriteEntries and ClearHistory keep doing nothing to
    // the profile.
    if (section.isEmpty() || keyPrefix.isEmpty()) {
        return QString();
    }
    m_profile = &profile;
    m_section = section;
    m_prefix = keyPrefix;
    m_currentKey = currentKey;
    m_restoreCurrent = restoreCurrent;

    m_history.readNewestFirst(profile, section, keyPrefix);
    fillList();
    if (!restoreCurrent) {
        // Without restore, the final item of the list is returned, not the one at the top.
        return m_history.entries().isEmpty() ? QString() : m_history.entries().last();
    }
    QString current = profile.getString(section, this->currentKey(), QString());
    if (!current.isEmpty()) {
        // In an editable box the stored text is shown even when it is no longer in the history.
        selectText(current, false);
    }
    return current;
}

void CHistoryCombo::WriteEntries(bool push)
{
    if (!m_profile || m_section.isEmpty()) {
        return;
    }
    if (push) {
        // Pushed first, so the text in the box is stored as the newest entry.
        PushCurrentText(true);
    }
    m_history.writeNewestFirst(*m_profile, m_section, m_prefix);
    if (m_restoreCurrent) {
        // The current text is stored only when ReadEntries was asked to restore it.
        m_profile->writeString(m_section, currentKey(), currentText());
    }
}

void CHistoryCombo::ClearHistory(bool erase)
{
    m_history.clear();
    fillList();
    if (erase && m_profile && !m_section.isEmpty()) {
        HistoryList::eraseNewestFirst(*m_profile, m_section, m_prefix);
        // The current-text key is deleted along with the entries.
        m_profile->remove(m_section, currentKey());
    }
}

void CHistoryCombo::SetEntryLimit(int count)
{
    // The text is taken before the limit can cut the list; if its entry was cut, selectText puts
    // it in the edit field or clears the selection.
    const QString text = currentText();
    m_history.setLimit(count);
    fillList();
    selectText(text, true);
}

QString CHistoryCombo::SetEntries(const QStringList* entries, bool selectFirst)
{
    // A null list leaves an empty history, and an empty string is returned.
    m_history.setEntries(entries ? *entries : QStringList());
    fillList();
    if (!entries) {
        return QString();
    }
    if (selectFirst && count() > 0) {
        setCurrentIndex(0);
    }
    return currentText();
}

void CHistoryCombo::SetEntriesFromText(const QString& text, const QString* current, const QString& delimiters)
{
    if (text.isEmpty()) {
        return;
    }
    // Each delimiter character splits on its own; for example, "a\r\nb" with the default
    // delimiters gives the entries "a" and "b".
    m_history.setEntries(num::tokens(text, delimiters));
    fillList();
    if (current) {
        selectText(*current, true);
    }
}

QString CHistoryCombo::GetEntriesText(bool push, QString& entriesText, const QString& separator)
{
    // Read before the push, because the push trims the text and reselects it; the caller gets the
    // text as typed.
    QString window = currentText();
    if (push) {
        PushCurrentText(true);
    }
    entriesText = m_history.entries().join(separator);
    return window;
}

} // namespace ivra
