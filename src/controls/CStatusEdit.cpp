#include "controls/CStatusEdit.h"

namespace ivra {

CStatusEdit::CStatusEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    applyColors();
}

void CStatusEdit::SetBkColor(const QColor& color)
{
    m_back = color;
    applyColors();
}

void CStatusEdit::SetTextColor(const QColor& color)
{
    m_text = color;
    applyColors();
}

void CStatusEdit::SetPointFont(int tenthsOfPoint, const QString& face)
{
    QFont f(face);
    f.setPointSizeF(tenthsOfPoint / 10.0);
    setFont(f);
}

void CStatusEdit::applyColors()
{
    QPalette p = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, m_back);
        p.setColor(group, QPalette::Window, m_back);
        p.setColor(group, QPalette::Text, m_text);
    }
    setPalette(p);
}

} // namespace ivra
