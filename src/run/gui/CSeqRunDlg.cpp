/*
 * Sets up the run dialog of every series but the Mox. The constructor hands RunDialog dialog 139
 * and the series of the machine kind, and setUpSeries adapts the shared widgets for each kind. The
 * Lom then loads the open document's steps into the controller and the setting graph, and the Sov
 * and Tiv put their initial-value texts on that graph.
 */
#include "run/gui/CSeqRunDlg.h"

#include "charts/gui/CPicCtl.h"
#include "config/MachineKind.h"
#include "controls/CStatusStaic.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ivra {

namespace {

constexpr int kDialog = 139;

enum Text {
    TextProgram = 237,
    TextLoadOffAfterRun = 266,
    TextMode = 269,
    TextRange = 287,
    TextInitialVoltage = 3004,
    TextInitialCurrent = 3005,
};

} // namespace

CSeqRunDlg::CSeqRunDlg(int machineKind, RunDevice device, ConfigSettings& config, Profile* profile, int bPos,
                       QWidget* parent, Timers* timers)
    : RunDialog(kDialog, std::move(device), RunSeries::forKind(machineKind), config, profile, bPos, parent, timers),
      m_kind(machineKind)
{
}

void CSeqRunDlg::setUpSeries()
{
    namespace K = MachineKind;
    // The Duv4w and the Zok take the program text of the string table; every other kind takes the
    // dialog's own control 1060.
    const bool programWord = m_kind == K::Duv4w || m_kind == K::Zok;
    m_programLabel->setText(programWord ? str(TextProgram) : ownText(1060));
    const auto hide = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            w->setVisible(false);
        }
    };
    const auto hideLamps = [&] { hide({m_cvLabel, m_ccLabel, m_cvLamp, m_ccLamp}); };
    switch (m_kind) {
    case K::Sov:
    case K::Lom:
        hide({m_programLabel, programBox()});
        break;
    case K::Tiv:
        hideLamps();
        break;
    case K::Duv3w:
        m_outOffCheck->setText(str(TextLoadOffAfterRun));
        break;
    // The Narla reuses the CC and CV labels as the range and mode captions beside the displays it
    // shows.
    case K::Narla:
        hide({m_stepLabel, stepBox(), stepTotalLabel(), m_cvLamp, m_ccLamp, m_programLabel, programBox()});
        m_ccLabel->setText(str(TextRange) + u':');
        m_cvLabel->setText(str(TextMode) + u':');
        m_range->setVisible(true);
        m_outputMode->setVisible(true);
        break;
    case K::Duv4w:
        hideLamps();
        break;
    default:
        break;
    }
    if (m_kind == K::Lom) {
        loadActiveSequence();
    }
    captionInitialValues();
}

void CSeqRunDlg::loadActiveSequence()
{
    // The Lom keeps no program: the run plays the open document as it
    // stands when the dialog opens.
    const StepTable* rows = activeRows();
    const StepTable empty;
    const StepTable& table = rows != nullptr ? *rows : empty;
    // m_serial++ gives each prepared run a new serial, 0 the first time. A missing document gives
    // an empty table, and prepare comes before open.
    const PreparedRun prepared = PreparedRun::afterWrite(table, m_config.mode, m_serial++);
    controller().prepare(prepared);
    controller().open();
    loadSettingGraph(prepared, table);
}

void CSeqRunDlg::captionInitialValues()
{
    namespace K = MachineKind;
    if (m_kind != K::Sov && m_kind != K::Tiv) {
        return;
    }
    const InitialValueSettings& i = m_config.initial;
    const QString volt =
        i.bInitVolt == 1 ? num::sprintf(str(TextInitialVoltage).toUtf8().constData(), i.InitVolt) : QString();
    const QString curr =
        i.bInitCurr == 1 ? num::sprintf(str(TextInitialCurrent).toUtf8().constData(), i.InitCurr) : QString();
    QString caption;
    // A value whose flag is not 1 becomes an empty string, and trimmed drops the joining space, so
    // only a current gives the current text alone. Any mode but 0 or 1 writes an empty caption.
    switch (m_config.mode.Mode) {
    case 0:
        // The Sov names both values it sets, the one of its mode first.
        caption = m_kind == K::Tiv ? volt : QStringList{volt, curr}.join(u' ').trimmed();
        break;
    case 1:
        caption = m_kind == K::Tiv ? curr : QStringList{curr, volt}.join(u' ').trimmed();
        break;
    default:
        break;
    }
    settingGraph().currentLayer().texts.extra = caption;
    settingGraph().update();
}

} // namespace ivra
