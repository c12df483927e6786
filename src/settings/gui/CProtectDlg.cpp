/*
 * Builds every protection dialog from a HardBlock description: a SoftLimitsBox for the PC-side
 * limits above a HardProtectionBox for the instrument block. The subclasses choose only the block,
 * and CProtectDlg1 adds its rest-time section. m_soft starts as a copy of the frame. OK takes
 * every field into a scratch copy, checks the limits' order, commits to m_soft, runs checkMore and
 * accepts. The caller then calls StoreOnOk, which writes the soft limits into the frame and also
 * writes the block unless the block was stored at once.
 */
#include "settings/gui/CProtectDlg.h"

#include "config/MachineKind.h"
#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "platform/Notifier.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/SoftLimits.h"
#include "settings/gui/SoftLimitsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriesdlg;
using P = ProtectionSettings;

// Labels of the dialogs that carry no control number.
enum Label {
    // Text numbers passed to dialogText of the dialog in use.
    OkText = 9004,
    CancelText = 9005,
    Volts = 9006,
    Amperes = 9007,
    HardTitle = 9008,
    Watts = 9009,
    Increase = 9010,
    Decrease = 9011,
    LimitCc = 9012,
    LimitAlarm = 9013,
    RestTime = 9015,
    Hours = 9016,
    Minutes = 9017,
    HoursTip = 9018,
    MinutesTip = 9019,
    HoursName = 9020,
    MinutesName = 9021,
};

// Upper bound of the up-down controls of the Duv4w's OCP, OPP and UVP fields.
constexpr int kUpDownMaximum = 999999999;

// Shorthands for HardField's makers of a real-valued field and a flag field.
constexpr auto real = &HardField::ofReal;
constexpr auto flag = &HardField::ofFlag;

// A block of the frame's settings that the frame takes back on OK only.
HardBlock block(int dialog, QList<HardField> fields)
{
    HardBlock b;
    b.dialog = dialog;
    b.title = HardTitle;
    b.fields = std::move(fields);
    // Every block starts as taken back on OK only. duv4wProtection overrides this after calling
    // block.
    b.storedAtOnce = false;
    return b;
}

HardBlock overVoltageAndCurrent(int machineKind)
{
    HardField ocp = real(1088, &P::Ocp, Amperes);
    ocp.editable = machineKind != MachineKind::Tiv; // the Tiv's OVP alone here
    return block(text::ProtectDialog, {real(1087, &P::Ovp, Volts), ocp});
}

HardBlock tivLimits()
{
    return block(text::TivProtectDialog, {real(1087, &P::Ovp, Volts), real(1088, &P::Ocp, Amperes),
                                          real(1093, &P::UvpTiv, Volts), real(1096, &P::UcpTiv, Amperes)});
}

HardBlock narmLimits()
{
    // A combo field with two items whose choice is kept in NarmCurrProt.
    HardField behaviour;
    behaviour.kind = HardField::Combo;
    behaviour.controls = {1202};
    behaviour.integer = &P::NarmCurrProt;
    behaviour.items = {LimitCc, LimitAlarm};
    return block(text::NarmProtectDialog,
                 {real(1087, &P::NarmAcCurr, Amperes), real(1088, &P::NarmDcCurr, Amperes), behaviour});
}

HardBlock narwLimits()
{
    return block(text::NarwProtectDialog, {real(1087, &P::NarwAcCurr, Amperes), real(1088, &P::NarwDcCurr, Amperes)});
}

HardBlock duv4wProtection()
{
    HardField ocp = real(1088, &P::m_dOcpHard, Amperes);
    HardField opp = real(1093, &P::m_dOppHard, Watts);
    HardField uvp = real(1096, &P::m_dUvpHard, Volts);
    for (HardField* f : {&ocp, &opp, &uvp}) {
        f->upDownMaximum = kUpDownMaximum;
    }
    // The UVP value's field is enabled by the same flag that the 1139 switch edits.
    uvp.enabledBy = &P::m_bUvpOn;
    HardField uvpOn = flag(1139, &P::m_bUvpOn);
    uvpOn.takesValues = true;
    // The load's settings are the instrument's: what was read or written
    // stays, however the dialog ends.
    HardBlock b =
        block(text::Duv4wProtectDialog, {ocp, flag(1137, &P::m_bOcpLoad), opp, flag(1138, &P::m_bOppLoad), uvpOn, uvp});
    // This must be set after block(), which always clears it.
    b.storedAtOnce = true;
    return b;
}

} // namespace

CProtectDlg::CProtectDlg(int machineKind, ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent)
    : CProtectDlg(overVoltageAndCurrent(machineKind), frame, row, parent)
{
}

CProtectDlg::CProtectDlg(HardBlock hard, ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent)
    : OkButtonDialog(parent), m_soft(frame)
{
    const int dialog = hard.dialog;
    setWindowTitle(text::dialogText(dialog, 0));
    m_softBox = new SoftLimitsBox(dialog, this);
    m_softBox->fill(m_soft);
    // The box is given the frame reference as well as the row.
    m_hard = new HardProtectionBox(std::move(hard), row, frame, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_softBox);
    layout->addWidget(m_hard);
    // The button row goes last. addSection relies on this to insert sections above it.
    layout->addLayout(addOkCancelRow(text::dialogText(dialog, OkText), text::dialogText(dialog, CancelText)));
    // A switch takes the dialog's values before it acts.
    const auto take = [this] {
        // Works on a throwaway copy, so a switch checks the fields without changing m_soft.
        ProtectionSettings soft = m_soft;
        return takeValues(soft);
    };
    m_softBox->setTakeValues(take);
    m_hard->setTakeValues(take);
}

bool CProtectDlg::takeValues(ProtectionSettings& soft)
{
    // Short-circuits in this order: soft box, hard box, then the subclass's own fields. The first
    // failure stops the rest.
    return m_softBox->read(soft) && m_hard->take() && takeOwnValues();
}

void CProtectDlg::StoreOnOk(ProtectionSettings& frame) const
{
    // The soft limits are always written. The block is written only when it was not already stored
    // by its read or write.
    StoreSoftLimits(m_soft, frame);
    if (!m_hard->storedAtOnce()) {
        m_hard->storeInto(frame);
    }
}

void CProtectDlg::addSection(QWidget* section)
{
    // Inserts before the last item, the OK/Cancel row. This relies on layout() being the
    // QVBoxLayout built in the constructor.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(layout->count() - 1, section);
}

QLineEdit* CProtectDlg::edit(int control) const
{
    // Looks the widget up by object name. edit(1098) finds CProtectDlg1's hours edit. findChild
    // returns null when there is no match.
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

QCheckBox* CProtectDlg::check(int control) const
{
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(control));
}

QComboBox* CProtectDlg::combo(int control) const
{
    return findChild<QComboBox*>(QStringLiteral("combo%1").arg(control));
}

void CProtectDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    ProtectionSettings soft = m_soft;
    if (!takeValues(soft)) {
        return;
    }
    // A nonzero result is the number of the text to warn with.
    if (const int message = SoftLimitOrderMessage(soft); message != 0) {
        Notifier::instance().warning(text::text(message));
        return;
    }
    // m_soft is committed before checkMore. If checkMore then fails, the dialog stays open with
    // m_soft already holding the new limits.
    m_soft = soft;
    if (!checkMore()) {
        return;
    }
    accept();
}

CProtectDlg3::CProtectDlg3(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent)
    : CProtectDlg(tivLimits(), frame, row, parent)
{
}

CProtectDlgNarm::CProtectDlgNarm(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent)
    : CProtectDlg(narmLimits(), frame, row, parent)
{
}

CProtectDlgNarw::CProtectDlgNarw(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent)
    : CProtectDlg(narwLimits(), frame, row, parent)
{
}

CProtectDlg1::CProtectDlg1(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent)
    : CProtectDlg(duv4wProtection(), frame, row, parent)
{
    // The rest-time state starts from the frame and returns only through cutoff().
    m_cutoff = {frame.m_bCutoff, frame.m_nCutoffHour, frame.m_nCutoffMin};
    const auto t = [](int control) { return text::dialogText(text::Duv4wProtectDialog, control); };
    auto* section = new QWidget(this);
    m_cutoffCheck = new QCheckBox(t(1143), section);
    m_cutoffCheck->setObjectName(QStringLiteral("check1143"));
    // Puts an edit, its up-down control and a unit label in grid row 1 at column, column + 1 and
    // column + 2. It returns the up-down control through the reference.
    const auto restEdit = [&](int control, int maximum, int tip, int unit, int name, QWidget*& upDown, int column,
                              QGridLayout* grid) {
        auto* edit = new CEditTips(section);
        edit->setObjectName(QStringLiteral("edit%1").arg(control));
        edit->CreateTip();
        edit->SetTipText(t(tip));
        edit->SetRange(0, maximum);
        edit->setAccessibleName(t(name));
        upDown = new UpDownButtons(edit, 0, maximum, t(Increase), t(Decrease), section);
        grid->addWidget(edit, 1, column);
        grid->addWidget(upDown, 1, column + 1);
        grid->addWidget(new QLabel(t(unit), section), 1, column + 2);
        return edit;
    };
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    // The check box spans all seven columns of row 0: the label is at column 0, hours at 1–3 and
    // minutes at 4–6.
    grid->addWidget(m_cutoffCheck, 0, 0, 1, 7);
    grid->addWidget(new QLabel(t(RestTime), section), 1, 0);
    // The hours edit takes 0 to 999 and the minutes edit 0 to 59. These are the same bounds
    // checkMore enforces.
    m_hours = restEdit(1098, 999, HoursTip, Hours, HoursName, m_hoursUpDown, 1, grid);
    m_minutes = restEdit(1097, 59, MinutesTip, Minutes, MinutesName, m_minutesUpDown, 4, grid);
    addSection(section);

    // Only exactly 1 checks the box.
    m_cutoffCheck->setChecked(m_cutoff.on == 1);
    DialogExchange::writeInt(m_hours, m_cutoff.hours);
    DialogExchange::writeInt(m_minutes, m_cutoff.minutes);
    followUvp();
    // Re-evaluated whenever the hard box reports a changed choice, such as the UVP switch.
    connect(hardBox(), &HardProtectionBox::choiceChanged, this, [this] { followUvp(); });
    ButtonHandler::onToggled(m_cutoffCheck, this, [this](bool on) {
        ProtectionSettings soft = softSettings();
        if (!takeValues(soft)) {
            m_cutoffCheck->setChecked(!on); // a field holds no number: nothing changes
            return;
        }
        followUvp();
    });
}

bool CProtectDlg1::takeOwnValues()
{
    int hours = 0;
    int minutes = 0;
    // Only checks that both edits hold numbers. The values are dropped, and checkMore reads them
    // again.
    return DialogExchange::readInt(m_hours, hours) && DialogExchange::readInt(m_minutes, minutes);
}

void CProtectDlg1::followUvp()
{
    const bool uvp = hardBox()->shownChoice(&P::m_bUvpOn) != 0;
    // The cutoff check box follows UVP alone. The rest-time fields need both UVP and the cutoff
    // check.
    const bool rest = uvp && m_cutoffCheck->isChecked();
    m_cutoffCheck->setEnabled(uvp);
    for (QWidget* w :
         {static_cast<QWidget*>(m_hours), static_cast<QWidget*>(m_minutes), m_hoursUpDown, m_minutesUpDown}) {
        w->setEnabled(rest);
    }
}

bool CProtectDlg1::checkMore()
{
    Cutoff taken;
    taken.on = m_cutoffCheck->isChecked() ? 1 : 0;
    if (!DialogExchange::readInt(m_hours, taken.hours) || !DialogExchange::readInt(m_minutes, taken.minutes)) {
        return false;
    }
    // For example, 1000 hours or 60 minutes warns and keeps the dialog open.
    if (taken.hours < 0 || taken.hours > 999) {
        Notifier::instance().warning(text::text(text::CutoffHours));
        return false;
    }
    if (taken.minutes < 0 || taken.minutes > 59) {
        Notifier::instance().warning(text::text(text::CutoffMinutes));
        return false;
    }
    // m_cutoff changes only when every read and range check passes.
    m_cutoff = taken;
    return true;
}

} // namespace ivra
