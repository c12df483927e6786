/*
 * Builds the dialog and runs its two set buttons. The constructor makes the LegacyDirectControl on
 * the base's timers and then builds the controls. Only after that does it hand the control to the
 * base and show the values. The layout has voltage and current set-point groups, the output group
 * with the alarm clear and its note, the result row, and the monitor group with the CC and CV
 * lamps. The voltage and current set buttons go through run(), so the controls are exchanged
 * first. The destructor writes the lasting keys every time the dialog goes, but the closing keys
 * are written only through writeClosingKeys().
 */
#include "direct/gui/CDirectDlg.h"

#include "controls/CStatusStaic.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Group = LegacyDirectControl::Group;

constexpr int kDialog = 190;

// Control numbers.
enum : int {
    CvLamp = 1134,
    CcLamp = 1135,
    AlarmNote = 1222,
};

const QColor kGrey(192, 192, 192);

} // namespace

// m_context is declared before m_core, so it is already copied when the control is made. The base
// part is built first, so timers() already has its timers to hand out.
CDirectDlg::CDirectDlg(const DirectLegacyContext& context, QWidget* parent)
    : CDirectDialog(kDialog, context.timers, parent), m_context(context),
      m_core(std::make_unique<LegacyDirectControl>(context.kind, *context.commands, context.monitoring, *context.link,
                                                   *context.profile, timers(), context.environment))
{
    // Build first, so the controls exist before setCore() starts following the control's changes
    // and exchangeToControls() writes into them.
    build();
    setCore(*m_core);
    exchangeToControls();
}

CDirectDlg::~CDirectDlg()
{
    m_core->settings().write(*m_context.profile, LegacyDirectSettings::lastingKeys());
}

void CDirectDlg::build()
{
    LegacyDirectSettings& s = m_core->settings();

    // ---- The voltage and current groups.
    SetGroupLayout volt = setGroupAt(0, s);
    volt.title = ownText(9101);
    volt.valueText = ownText(9103);
    volt.unitText = QStringLiteral("[V]");
    volt.quantity = 180;
    // The group is looked up through m_core on each call rather than held, so it always names the
    // control's current settings.
    volt.group = [this]() -> SetPointGroup& { return m_core->settings().volt; };
    volt.set = [this] { OnSetVoltage(); };
    SetGroupLayout curr = setGroupAt(1, s);
    curr.title = ownText(9102);
    curr.valueText = ownText(9104);
    curr.unitText = QStringLiteral("[A]");
    curr.quantity = 181;
    curr.group = [this]() -> SetPointGroup& { return m_core->settings().curr; };
    curr.set = [this] { OnSetCurrent(); };
    auto* setPoints = new QHBoxLayout;
    setPoints->addWidget(buildSetGroup(volt));
    setPoints->addWidget(buildSetGroup(curr));

    // ---- Output, alarm and result.
    auto* outputBox = buildOutputGroup(9064);
    auto* outputGrid = static_cast<QGridLayout*>(outputBox->layout());
    outputGrid->addWidget(alarmClearButton(9105), 2, 0, 1, 2);
    outputGrid->addWidget(add(AlarmNote, new QLabel(ownText(9106), this)), 2, 2, 1, 2);
    auto* resultRow = buildResultRow();

    // ---- Monitoring, with the CC and CV lamps.
    auto* monitorBox = buildMonitorGroup(
        s,
        {&s.m_dVoltMonMax, &s.m_dVoltMonMin, &s.m_dCurrMonMax, &s.m_dCurrMonMin, &s.m_dPowerMonMax, &s.m_dPowerMonMin},
        [this] {
            auto* lamps = new QHBoxLayout;
            // Each tuple holds a lamp's number, the key of its label text and the key of its
            // accessible name. CC comes first, then CV, each as a label followed by a 16 by 16
            // lamp.
            for (const auto& [id, text, name] : {std::tuple{CcLamp, 9109, 9114}, std::tuple{CvLamp, 9110, 9115}}) {
                auto* lamp = add(id, new CStatusStaic(this));
                lamp->setFixedSize(16, 16);
                lamp->setAccessibleName(ownText(name));
                lamps->addWidget(new QLabel(ownText(text), this));
                lamps->addWidget(lamp);
            }
            lamps->addStretch();
            return lamps;
        },
        {9057, 9111, 9112, 9060, 9061, 9062, 9063});

    auto* buttons = buildClosingRow(9113, true);

    // Two columns: set points, output and result on the left, monitoring and the closing buttons
    // on the right.
    layOutColumns({{setPoints, outputBox, resultRow, Stretch()}, {monitorBox, Stretch(), buttons}});
}

void CDirectDlg::showSeriesState()
{
    const int ccCv = m_core->ccCv();
    auto* cv = static_cast<CStatusStaic*>(control(CvLamp));
    auto* cc = static_cast<CStatusStaic*>(control(CcLamp));
    // With ccCv 1 the CV lamp is green and CC is grey, with 2 CC is red and CV is grey, and any
    // other value greys both.
    const QColor cvColor = ccCv == 1 ? QColor(0, 255, 0) : kGrey;
    const QColor ccColor = ccCv == 2 ? QColor(255, 0, 0) : kGrey;
    // Both lamps are repainted only when either colour changes, so showing an unchanged state
    // repaints nothing.
    if (cv->color() != cvColor || cc->color() != ccColor) {
        cv->SetColor(cvColor);
        cc->SetColor(ccColor);
        cv->update();
        cc->update();
    }
}

void CDirectDlg::setPoint(Group group)
{
    // run() stops before the command when the exchange fails, and shows the values again after it.
    run([this, group] { m_core->setPoint(group); });
}

void CDirectDlg::writeClosingKeys()
{
    m_core->settings().write(*m_context.profile, LegacyDirectSettings::closingKeys());
}

} // namespace ivra
