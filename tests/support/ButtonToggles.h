#pragma once
// Check boxes and radio buttons changed as an accessibility client changes
// them, and the walk that changes every one of a dialog's and checks that its
// handler ran.

#include "controls/ButtonHandler.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <map>

namespace ivra::test {

// The accessibility client's toggle action on the button (what a screen
// reader or a GUI automation tool sends). False when the button offers none.
inline bool toggleByAccessibility(QAbstractButton* button)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction())) {
        return false;
    }
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

inline QString describeButton(const QAbstractButton* b)
{
    return QString::fromLatin1(b->metaObject()->className()) + QLatin1Char(' ') +
           (b->text().isEmpty() ? b->objectName() : b->text());
}

inline int handlerRuns(const QAbstractButton* b)
{
    int runs = 0;
    for (const ButtonHandler* h : ButtonHandler::of(b)) {
        runs += h->runs();
    }
    return runs;
}

// The check boxes and radio buttons of the dialog whose handler is connected
// to clicked(), or to a group's click signals: such a handler misses every
// change but a click. Disconnects what it finds; use it on a dialog that is
// about to close.
inline QStringList clickOnlyHandlers(QWidget& dialog)
{
    QStringList found;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) {
            continue;
        }
        // The handlers' own (a click on the chosen radio) are not the fault.
        for (ButtonHandler* h : ButtonHandler::of(b)) {
            QObject::disconnect(b, &QAbstractButton::clicked, h, nullptr);
        }
        if (QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr)) {
            found << describeButton(b);
        }
    }
    for (QButtonGroup* g : dialog.findChildren<QButtonGroup*>()) {
        if (QObject::disconnect(g, &QButtonGroup::idClicked, nullptr, nullptr) ||
            QObject::disconnect(g, &QButtonGroup::buttonClicked, nullptr, nullptr)) {
            found << QStringLiteral("group of ") +
                         (g->buttons().isEmpty() ? QString() : describeButton(g->buttons()[0]));
        }
    }
    return found;
}

// What the walk over a dialog's buttons saw.
struct ToggleWalk {
    int handled = 0;       // buttons with a handler, each seen to run
    QStringList failures;  // a handler that did not run, a toggle that changed nothing
    QStringList unreached; // buttons never enabled and shown while the walk ran
};

// Toggles every enabled, visible check box and radio button of the dialog
// through the accessibility action and checks that each change ran the
// button's handlers: each radio once it is not the checked one of its group,
// each check box once and, when nothing more can be reached that way, once
// more on its way back. A handler may enable other controls, so the walk goes
// round until it reaches nothing more.
inline ToggleWalk toggleEveryButton(QWidget& dialog)
{
    ToggleWalk walk;
    std::map<QAbstractButton*, int> toggles;
    const auto toggle = [&walk, &toggles](QAbstractButton* b) {
        const bool handled = !ButtonHandler::of(b).isEmpty();
        const bool before = b->isChecked();
        const int runs = handlerRuns(b);
        if (!toggleByAccessibility(b)) {
            walk.failures << describeButton(b) + QStringLiteral(": no toggle action");
        } else if (handled && handlerRuns(b) <= runs) {
            walk.failures << describeButton(b) + QStringLiteral(": its handler did not run");
        } else if (!handled && b->isChecked() == before) {
            // A handler may refuse a change and put the button back; a
            // button without one has no reason to stay as it was.
            walk.failures << describeButton(b) + QStringLiteral(": the toggle changed nothing");
        }
        if (toggles[b]++ == 0 && handled) {
            ++walk.handled;
        }
    };
    const auto reachable = [&dialog](QAbstractButton* b) {
        return (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && b->isEnabled() &&
               b->isVisibleTo(&dialog);
    };
    for (bool progress = true; progress;) {
        progress = false;
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
            if (reachable(b) && toggles[b] == 0 && !(radio && b->isChecked())) {
                toggle(b);
                progress = true;
            }
        }
        if (progress) {
            continue;
        }
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            if (reachable(b) && qobject_cast<QCheckBox*>(b) && toggles[b] == 1) {
                toggle(b);
                progress = true;
            }
        }
    }
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        if ((qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && toggles[b] == 0 &&
            b->isVisibleTo(&dialog)) {
            walk.unreached << describeButton(b);
        }
    }
    return walk;
}

} // namespace ivra::test
