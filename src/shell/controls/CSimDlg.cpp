#include "shell/controls/CSimDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

CSimDlg::CSimDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("シーケンス作成ソフトウェア 「Ivra」  Version 4"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : {
             QStringLiteral("シミュレーションを選択すると、機器に接続しなくても、データの書き込みと実行が行えます。"),
             QStringLiteral("シーケンスデータを作成するときは、「秒」単位で作成してください。"),
             QStringLiteral("機器接続を選択した場合は、機器との接続が必要です。"),
             QStringLiteral("機器側のインターフェース（RS-232C, GPIB, USB）を設定してください。"),
         }) {
        layout->addWidget(new QLabel(line, this));
    }
    m_simulation = new QPushButton(QStringLiteral("シミュレーション"), this);
    m_instrument = new QPushButton(QStringLiteral("機器接続"), this);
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

}  // namespace ivra
