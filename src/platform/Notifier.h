#pragma once
// Message boxes. Logic code reports through this interface; the widget build
// shows QMessageBox (platform/QtNotifier), tests use a recorder that answers
// scripted choices and keeps the texts (tests/support).

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace ivra {

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class Notifier {
public:
    virtual ~Notifier() = default;

    // Shows text and returns the button chosen. defaultAnswer is the button
    // that has the focus when the box opens.
    virtual MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                               MessageAnswer defaultAnswer) = 0;

    void information(const QString& text)
    {
        show(text, MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok);
    }
    void warning(const QString& text) { show(text, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok); }
    void error(const QString& text) { show(text, MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok); }
    bool askYesNo(const QString& text, MessageAnswer defaultAnswer = MessageAnswer::Yes)
    {
        return show(text, MessageIcon::Question, MessageButtons::YesNo, defaultAnswer) == MessageAnswer::Yes;
    }
    bool askOkCancel(const QString& text, MessageAnswer defaultAnswer = MessageAnswer::Ok)
    {
        return show(text, MessageIcon::Question, MessageButtons::OkCancel, defaultAnswer) == MessageAnswer::Ok;
    }

    // The process-wide notifier; must be set by the program or the test.
    // While a DeferredMessages lives on the calling thread, its recorder.
    static Notifier& instance();
    static void setInstance(Notifier* notifier);
};

// Holds back the messages the calling thread shows while it lives and shows
// them (through the notifier in place before it) when it ends: for code that
// must not show a message while it holds a lock that the user-interface thread
// may wait for, or that its own message loop could ask for again. Declare it
// before the lock's guard, so that the lock is released first. Questions are
// not held: they get their default answer, so use it around OK messages only.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;

    // The texts held so far; they are then not shown.
    QStringList take();

private:
    class Recorder;
    struct Held {
        QString text;
        MessageIcon icon;
    };
    friend class Notifier;
    QList<Held> m_held;
    DeferredMessages* m_outer;
    std::unique_ptr<Recorder> m_recorder;
};

} // namespace ivra
