#pragma once
// Message boxes. Logic code reports through this interface; the widget build
// shows QMessageBox (platform/QtNotifier), tests use a recorder that answers
// scripted choices and keeps the texts (tests/support).

#include <QString>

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
    static Notifier& instance();
    static void setInstance(Notifier* notifier);
};

} // namespace ivra
