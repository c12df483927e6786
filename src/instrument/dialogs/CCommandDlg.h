#pragma once
// The command console: type or pick an instrument command, send it, see the
// reply. Accepted commands form a history of ten.

#include "controls/OkButtonDialog.h"
#include "instrument/dialogs/CommandConsole.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ivra {

class Profile;

class CCommandDlg : public OkButtonDialog {
    Q_OBJECT
public:
    CCommandDlg(Profile& profile, int machineKind, CommandConsole::Sender sender, QWidget* parent = nullptr);
    ~CCommandDlg() override;

    QComboBox* commandBox() const { return m_command; }
    QLineEdit* resultBox() const { return m_result; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* clearButton() const { return m_clear; }
    const CommandConsole& console() const { return m_console; }

    void OnSend();
    void OnClear();

protected:
    void okRequested(bool okHasFocus) override;

private:
    void fillList();

    Profile& m_profile;
    CommandConsole m_console;
    CommandConsole::Sender m_sender;
    QComboBox* m_command = nullptr;
    QLineEdit* m_result = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace ivra
