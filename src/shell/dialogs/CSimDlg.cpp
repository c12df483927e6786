/*
 * Builds the start-up choice dialog from the string table: four label lines stacked above two
 * buttons. The simulation button accepts and the instrument button rejects, so the caller reads
 * the choice from the result of exec().
 */
#include "shell/dialogs/CSimDlg.h"

#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

// The dialog's caption (0) and labels in the language in use.
QString ownText(int control)
{
    // Looks up the text filed under this dialog's number and the given control number; control 0
    // is the caption, the 900x numbers are the labels and buttons.
    return str(StringTable::dialogKey(171, control));
}

} // namespace

CSimDlg::CSimDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ownText(0));
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : {
             ownText(9001),
             ownText(9002),
             ownText(9003),
             ownText(9004),
         }) {
        layout->addWidget(new QLabel(line, this));
    }
    m_simulation = new QPushButton(ownText(9005), this);
    m_instrument = new QPushButton(ownText(9006), this);
    // Being the default button and holding the initial focus, simulation is what Enter chooses.
    m_simulation->setDefault(true);
    connect(m_simulation, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_instrument, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_simulation);
    buttons->addWidget(m_instrument);
    layout->addLayout(buttons);
    m_simulation->setFocus();
}

} // namespace ivra
