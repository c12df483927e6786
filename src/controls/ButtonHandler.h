#pragma once
// The handlers of a dialog's check boxes and radio buttons. A handler runs
// whenever the user changes the control's state, however the change arrives:
// a mouse click, the keyboard (Space, the arrow keys in a group of radios),
// an accessibility client's toggle action, or a setChecked() from outside the
// dialog such as a GUI automation tool. It does not run while the program
// shows its own values in the controls (a ControlRefresh over the dialog or
// over the part it fills), nor for the changes a handler makes while it runs:
// a handler that refuses a change by putting the control back, or that fills
// the dialog again, does not run itself or another handler again. A click on
// the radio that is already chosen changes nothing but runs its handler all
// the same, as a click on any radio does.
//
// Every check box and radio button handler of the program is connected here,
// never to clicked(), which reports mouse clicks and the keyboard only.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QWidget;

namespace ivra {

class ButtonHandler : public QObject {
    Q_OBJECT
public:
    // Every change of the button's state: handler(checked).
    static ButtonHandler* onToggled(QAbstractButton* button, QObject* context, std::function<void(bool)> handler);
    // The button becoming checked (a radio chosen).
    static ButtonHandler* onChecked(QAbstractButton* button, QObject* context, std::function<void()> handler);
    // A button of the group becoming checked: handler(id of that button).
    // Covers the buttons the group holds now.
    static void onChosen(QButtonGroup* group, QObject* context, const std::function<void(int)>& handler);

    // The handlers connected to a button.
    static QList<ButtonHandler*> of(const QAbstractButton* button);
    // How many times the handler ran.
    int runs() const { return m_runs; }

private:
    ButtonHandler(QAbstractButton* button, QObject* context, bool checkedOnly, std::function<void(bool)> handler);
    void changed(bool checked);
    void clicked();

    QAbstractButton* m_button;
    QPointer<QObject> m_context;
    bool m_checkedOnly;
    std::function<void(bool)> m_handler;
    int m_runs = 0;
    bool m_toggledSincePress = false;
};

// While one lives, changes of the check boxes and radio buttons inside scope
// (scope itself and the widgets in its window below it) run no handler: the
// program is showing its own values. Scopes nest.
class ControlRefresh {
public:
    explicit ControlRefresh(const QWidget* scope);
    ~ControlRefresh();
    ControlRefresh(const ControlRefresh&) = delete;
    ControlRefresh& operator=(const ControlRefresh&) = delete;
    ControlRefresh(ControlRefresh&&) = delete;
    ControlRefresh& operator=(ControlRefresh&&) = delete;

    // True while a refresh covers the widget.
    static bool covers(const QWidget* control);

private:
    const QWidget* m_scope;
};

} // namespace ivra
