/*
 * Shows the start-up choice between simulation and instrument connection as a modal dialog whose
 * result carries the choice. The Simulation button accepts and the Instrument connection button
 * rejects, so a caller reads Accepted from exec() as simulation. Every text comes from
 * ControlTexts::pick in the language set at the time the dialog is built.
 */
#include "shell/controls/CSimDlg.h"

#include "shell/controls/ControlTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

CSimDlg::CSimDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ControlTexts::pick("シーケンス作成ソフトウェア 「Ivra」  Version 4",
                                      "Sequence Creation Software \"Ivra\"  Version 4"));
    auto* layout = new QVBoxLayout(this);
    // Four explanatory lines, each picked in the current language, are stacked as labels above the
    // buttons.
    for (const QString& line : {
             ControlTexts::pick(
                 "シミュレーションを選択すると、機器に接続しなくても、データの書き込みと実行が行えます。",
                 "With simulation, data can be written and run without a connected instrument."),
             ControlTexts::pick("シーケンスデータを作成するときは、「秒」単位で作成してください。",
                                "Create sequence data in units of seconds."),
             ControlTexts::pick("機器接続を選択した場合は、機器との接続が必要です。",
                                "With instrument connection, the instrument must be connected."),
             ControlTexts::pick("機器側のインターフェース（RS-232C, GPIB, USB）を設定してください。",
                                "Set up the instrument's interface (RS-232C, GPIB, USB)."),
         }) {
        layout->addWidget(new QLabel(line, this));
    }
    m_simulation = new QPushButton(ControlTexts::pick("シミュレーション", "Simulation"), this);
    m_instrument = new QPushButton(ControlTexts::pick("機器接続", "Instrument connection"), this);
    // Simulation is the default button and takes focus, so Enter chooses it. Escape rejects, as in
    // any QDialog, and so reads the same as Instrument connection.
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
