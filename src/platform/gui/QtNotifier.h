#pragma once
// The program's message boxes: QMessageBox with the main window as parent and
// the program's title. The text is shown as plain text, whatever it holds (a
// message often carries an instrument's reply or a file's text). Calls from a
// worker thread are carried over to the GUI thread and wait for the answer
// there.

#include "platform/Notifier.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace ivra {

class QtNotifier final : public Notifier {
public:
    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;

    // The box show() runs.
    static std::unique_ptr<QMessageBox> makeBox(const QString& text, MessageIcon icon, MessageButtons buttons,
                                                MessageAnswer defaultAnswer, QWidget* parent = nullptr);
};

} // namespace ivra
