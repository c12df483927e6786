/*
 * Sets up the Mox run dialog. The constructor hands RunDialog dialog 211 and the Mox series and
 * hides the power, CV/CC, range and output-mode widgets; setUpSeries hides the power and CV/CC
 * ones again.
 */
#include "run/gui/CSeqRunDlg1.h"

#include "controls/CStatusStaic.h"

#include <QLabel>
#include <QLineEdit>

namespace ivra {

CSeqRunDlg1::CSeqRunDlg1(RunDevice device, ConfigSettings& config, Profile* profile, int bPos, QWidget* parent,
                         Timers* timers)
    : RunDialog(211, std::move(device), RunSeries::mox(), config, profile, bPos, parent, timers)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_powerLabel, m_power, m_cvLabel, m_ccLabel, m_cvLamp, m_ccLamp,
                                                      m_range, m_outputMode}) {
        w->setVisible(false);
    }
}

void CSeqRunDlg1::setUpSeries()
{
    // The Mox measures no power and reports no regulation.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_powerLabel, m_power, m_cvLabel, m_ccLabel, m_cvLamp, m_ccLamp}) {
        w->setVisible(false);
    }
}

} // namespace ivra
