/*
 * Wraps a CommandConsole in a dialog. The constructor loads the history and the last command from
 * the profile and fills the editable combo with the entries, newest first. Send passes the typed
 * text through the sender, shows the reply, and rebuilds the list only when the command was
 * accepted. Clear empties the history after a Yes. The destructor writes the history back however
 * the dialog closed, while only OK with focus saves the last command.
 */
#include "instrument/dialogs/CCommandDlg.h"

#include "controls/ComboEditName.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

// The dialog's caption (0) and labels in the language in use.
QString ownText(int control)
{
    return str(StringTable::dialogKey(191, control));
}

} // namespace

CCommandDlg::CCommandDlg(Profile& profile, int machineKind, CommandConsole::Sender sender, QWidget* parent)
    : OkButtonDialog(parent), m_profile(profile), m_console(machineKind), m_sender(std::move(sender))
{
    setWindowTitle(ownText(0));

    auto* group = new QGroupBox(ownText(9001), this);
    m_command = new QComboBox(group);
    m_command->setEditable(true);
    // Pressing Enter in the combo never adds the text as an item, so the list changes only through
    // the console's history.
    m_command->setInsertPolicy(QComboBox::NoInsert);
    m_command->setAccessibleName(ownText(9002));
    nameComboEdit(*m_command);
    m_send = new QPushButton(ownText(9003), group);
    m_clear = new QPushButton(ownText(9004), group);
    auto* resultLabel = new QLabel(ownText(9005), group);
    m_result = new QLineEdit(group);
    m_result->setReadOnly(true);
    resultLabel->setBuddy(m_result);
    m_note = new QLabel(ownText(9006), group);
    m_note->setWordWrap(true);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_command, 0, 0);
    grid->addWidget(m_send, 0, 1);
    grid->addWidget(m_clear, 0, 2);
    grid->addWidget(resultLabel, 1, 0, 1, 3);
    grid->addWidget(m_result, 2, 0, 1, 3);
    grid->addWidget(m_note, 3, 0, 1, 3);

    auto* ok = new QPushButton(ownText(9007), this);
    auto* cancel = new QPushButton(ownText(9008), this);
    setOkButton(ok);
    setCancelButton(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Without auto-default, focusing Send or Clear does not make it the button Enter presses, so
    // Enter reaches okRequested instead.
    m_send->setAutoDefault(false);
    m_clear->setAutoDefault(false);
    connect(m_send, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });

    // Initialisation: history, last command, note, list.
    m_console.load(m_profile);
    // The note stays hidden for machine kinds other than those listed in showsNodeNote.
    m_note->setVisible(m_console.showsNodeNote());
    fillList();
    // Set after fillList, which fills the combo while the edit text is still empty, so the last
    // command is what the user starts with.
    m_command->setEditText(m_console.lastCommand());
    m_command->setFocus();
}

CCommandDlg::~CCommandDlg()
{
    // Kept after OK, Cancel and a clear alike.
    m_console.saveHistory(m_profile);
}

void CCommandDlg::fillList()
{
    // clear() and then addItems() select the first entry and replace the typed text, so the text
    // is saved here and put back afterwards.
    const QString text = m_command->currentText();
    m_command->clear();
    m_command->addItems(m_console.entries());
    m_command->setEditText(text);
}

void CCommandDlg::OnSend()
{
    const QString command = m_command->currentText();
    if (command.isEmpty()) {
        Notifier::instance().warning(str(352));
        return;
    }
    // The send blocks until the sender returns, so the wait cursor covers exactly that call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CommandConsole::Outcome outcome = m_console.send(command, m_sender);
    QApplication::restoreOverrideCursor();
    m_result->setText(outcome.shown);
    // A link failure (0) or an instrument error (-1) leaves both the list and the typed text
    // untouched.
    if (outcome.result == 1) {
        fillList();
        m_command->setEditText(command);
    }
}

void CCommandDlg::OnClear()
{
    // No is the default answer, so Enter on the question keeps the history.
    if (Notifier::instance().show(str(143), MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No) !=
        MessageAnswer::Yes) {
        return;
    }
    m_console.clear();
    m_command->clear();
    m_command->setEditText(QString());
    m_result->clear();
}

void CCommandDlg::okRequested(bool okHasFocus)
{
    // With focus anywhere but OK, Enter sends the command and keeps the dialog open; only OK
    // itself saves "SetCmd" and closes.
    if (!okHasFocus) {
        OnSend(); // Enter sends: the run button is the default
        return;
    }
    CommandConsole::saveLastCommand(m_profile, m_command->currentText());
    accept();
}

} // namespace ivra
