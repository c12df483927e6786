/*
 * Builds the simpler monitor dialog on CMonitorDlg's simple mode, adds a series list at the top
 * and ties the power check to the chosen series.
 */
#include "run/gui/CMonitorDlg2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ivra {

namespace {

constexpr int kDialog = 194;

} // namespace

CMonitorDlg2::CMonitorDlg2(const MonitorDialogValues& values, int machineKind, int series, QWidget* parent)
    : CMonitorDlg(kDialog, values, machineKind, true, parent), m_series(series)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(ownText(1202), this);
    m_seriesList = new QComboBox(this);
    m_seriesList->addItems({QStringLiteral("LOM"), QStringLiteral("JOR")});
    label->setBuddy(m_seriesList);
    row->addWidget(label);
    row->addWidget(m_seriesList);
    row->addStretch();
    // The row goes above everything the base constructor laid out.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);
    // The supplies that measure no power.
    powerCheck()->setEnabled(!(machineKind == 0 || machineKind == 1 || machineKind == 4 || machineKind == 6));
    // Shown even for kind 8, which the base hides.
    powerCheck()->setVisible(true);
    // An index outside 0 and 1 leaves the list without a selection.
    m_seriesList->setCurrentIndex(series >= 0 && series < 2 ? series : -1);
    // Connected after the first index is set, so setting it does not call seriesChosen.
    connect(m_seriesList, &QComboBox::currentIndexChanged, this, &CMonitorDlg2::seriesChosen);
}

void CMonitorDlg2::seriesChosen(int index)
{
    m_series = index;
    if (index == 0) {
        // The LOM records no power.
        powerCheck()->setEnabled(false);
        powerCheck()->setChecked(false);
        // Reads the cleared check back into m_work and enables the controls again.
        refresh();
    } else if (index == 1) {
        powerCheck()->setEnabled(true);
    }
}

} // namespace ivra
