#include "controls/ButtonHandler.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ivra {
namespace {

// The scopes of the refreshes in progress (the user-interface thread only).
std::vector<const QWidget*>& scopes()
{
    static std::vector<const QWidget*> list;
    return list;
}

} // namespace

ButtonHandler::ButtonHandler(QAbstractButton* button, QObject* context, bool checkedOnly,
                             std::function<void(bool)> handler)
    : QObject(button), m_button(button), m_context(context), m_checkedOnly(checkedOnly), m_handler(std::move(handler))
{
    connect(button, &QAbstractButton::toggled, this, &ButtonHandler::changed);
    if (checkedOnly) {
        // Every click, the keyboard's and click()'s included, starts with a press.
        connect(button, &QAbstractButton::pressed, this, [this] { m_toggledSincePress = false; });
        connect(button, &QAbstractButton::clicked, this, &ButtonHandler::clicked);
    }
}

ButtonHandler* ButtonHandler::onToggled(QAbstractButton* button, QObject* context, std::function<void(bool)> handler)
{
    return new ButtonHandler(button, context, false, std::move(handler));
}

ButtonHandler* ButtonHandler::onChecked(QAbstractButton* button, QObject* context, std::function<void()> handler)
{
    return new ButtonHandler(button, context, true, [handler = std::move(handler)](bool) { handler(); });
}

void ButtonHandler::onChosen(QButtonGroup* group, QObject* context, const std::function<void(int)>& handler)
{
    for (QAbstractButton* button : group->buttons()) {
        // The id as the group gives it when the choice is made.
        onChecked(button, context, [group, button, handler] { handler(group->id(button)); });
    }
}

QList<ButtonHandler*> ButtonHandler::of(const QAbstractButton* button)
{
    return button->findChildren<ButtonHandler*>(Qt::FindDirectChildrenOnly);
}

void ButtonHandler::clicked()
{
    // The chosen radio clicked again: no change, but its handler runs.
    if (!m_toggledSincePress && m_button->isChecked()) {
        changed(true);
    }
}

void ButtonHandler::changed(bool checked)
{
    m_toggledSincePress = true;
    if (m_context.isNull() || (m_checkedOnly && !checked) || ControlRefresh::covers(m_button)) {
        return;
    }
    ++m_runs;
    // What the handler changes in its window is the program's own doing. The
    // handler is copied: it may end the dialog that owns this object.
    const ControlRefresh handling(m_button->window());
    const std::function<void(bool)> handler = m_handler;
    handler(checked);
}

ControlRefresh::ControlRefresh(const QWidget* scope) : m_scope(scope)
{
    scopes().push_back(scope);
}

ControlRefresh::~ControlRefresh()
{
    std::vector<const QWidget*>& list = scopes();
    const auto it = std::find(list.rbegin(), list.rend(), m_scope);
    if (it != list.rend()) {
        list.erase(std::next(it).base());
    }
}

bool ControlRefresh::covers(const QWidget* control)
{
    const std::vector<const QWidget*>& list = scopes();
    if (list.empty()) {
        return false;
    }
    // Up to the control's window: a dialog opened from a handler is not
    // covered by the refresh of the window it was opened from.
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (std::find(list.begin(), list.end(), w) != list.end()) {
            return true;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return false;
}

} // namespace ivra
