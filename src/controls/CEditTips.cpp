/*
 * Numeric edit box that filters typed input before QLineEdit sees it. keyPressEvent and
 * inputMethodEvent both ask accepts. accepts hands NumericEntry::acceptsTyped the typed text, the
 * current text, the position and length of what would be replaced, and the range minimum.
 * CheckRange later tests the whole text against the range that SetRange stored.
 */
#include "controls/CEditTips.h"

#include "controls/NumericEntry.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ivra {

CEditTips::CEditTips(QWidget* parent) : QLineEdit(parent)
{
    // Asks on-screen keyboards for a number layout.
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

CEditTips* CEditTips::withRange(QWidget* parent, double minimum, double maximum, const QString& tip)
{
    auto* box = new CEditTips(parent);
    box->SetRange(minimum, maximum);
    box->CreateTip();
    box->SetTipText(tip);
    return box;
}

void CEditTips::CreateTip()
{
    // With -1, Qt works out how long the tip stays from the length of its text.
    setToolTipDuration(-1);
}

void CEditTips::SetTipText(const QString& text)
{
    m_tipText = text;
    setToolTip(text);
    // Screen readers announce the range with the box.
    setAccessibleDescription(text);
}

void CEditTips::SetRange(double minimum, double maximum, int flag)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_flag = flag;
}

CEditTips* CEditTips::CheckRange()
{
    return NumericEntry::inRange(text(), m_minimum, m_maximum) ? nullptr : this;
}

bool CEditTips::accepts(const QString& typed) const
{
    // The text to be replaced is the selection if there is one; otherwise it is a zero-length
    // insertion at the cursor.
    int start = cursorPosition();
    int length = 0;
    if (hasSelectedText()) {
        start = selectionStart();
        length = int(selectedText().size());
    }
    return NumericEntry::acceptsTyped(typed, text(), start, length, m_minimum);
}

void CEditTips::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Key combinations with Ctrl, Meta or Alt skip the filter, so shortcuts such as paste still
    // reach QLineEdit.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!typed.isEmpty() && !shortcut && !accepts(typed)) {
        event->accept(); // dropped, as the box takes numbers only
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditTips::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !accepts(event->commitString())) {
        // The rejected commit string is dropped, but the preedit text and attributes are passed
        // on, so composition goes on without inserting the rejected text.
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&filtered);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

} // namespace ivra
