#pragma once
// The program's message boxes: QMessageBox with the main window as parent and
// the program's title. Calls from a worker thread are carried over to the GUI
// thread and wait for the answer there.

#include "platform/Notifier.h"

namespace ivra {

class QtNotifier final : public Notifier {
public:
    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;
};

} // namespace ivra
