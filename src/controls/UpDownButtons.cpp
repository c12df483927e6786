/*
 * Builds a column of two auto-repeating arrow buttons that change the edit box's integer by one
 * per click, or that pass each step to a handler the dialog sets. The edit box must not be null.
 */
#include "controls/UpDownButtons.h"

#include "platform/NumberText.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ivra {

UpDownButtons::UpDownButtons(QLineEdit* edit, int minimum, int maximum, const QString& upName, const QString& downName,
                             QWidget* parent)
    : QWidget(parent), m_edit(edit), m_minimum(minimum), m_maximum(maximum)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pair is as tall as the edit box beside it.
    const QSize buttonSize(16, std::max(8, edit->sizeHint().height() / 2));
    const auto make = [this, layout, buttonSize](Qt::ArrowType arrow, const QString& name, int delta) {
        auto* button = new QToolButton(this);
        button->setFixedSize(buttonSize);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        // The buttons take no focus, so typing stays in the edit box while they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [this, delta] { step(delta); });
        layout->addWidget(button);
        return button;
    };
    m_up = make(Qt::UpArrow, upName, 1);
    m_down = make(Qt::DownArrow, downName, -1);
}

void UpDownButtons::step(int delta)
{
    if (m_handler) {
        m_handler(delta);
        return;
    }
    // Adding in long long keeps INT_MAX + 1 from overflowing before the clamp. std::clamp needs
    // the minimum to be no greater than the maximum.
    const long long v =
        std::clamp<long long>(static_cast<long long>(num::toInt(m_edit->text())) + delta, m_minimum, m_maximum);
    m_edit->setText(num::sprintf("%lld", v));
}

} // namespace ivra
