/*
 * Builds and drives the direct-control dialog shared by the three AC-source variants. The
 * constructor picks the dialog number and the control, builds the widgets, registers the control
 * with the base dialog and then fills the widgets from the settings. The base dialog drives the
 * exchange through the hooks: readSeriesControls stages the radio and combo choices in m_staged
 * over a copy of the current settings, commitSeriesControls copies those five fields back, and
 * writeSeriesControls puts the settings into the widgets. Each button handler hands one call on
 * the control to the base dialog's run, and showSeriesState shows what the control last reported.
 */
#include "direct/gui/CDirectNarDialog.h"

#include "controls/ButtonHandler.h"
#include "controls/CStatusEdit.h"
#include "controls/DialogExchange.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Group = NarDirectControl::Group;

// Control numbers.
enum : int {
    // Widget numbers under which add, radio, pushButton and status register their widgets. The
    // set-point entries reuse the base dialog's Set1..Down3 numbers for set groups 0 to 2, so
    // updateSeriesEnables can reach those buttons by these names.
    ModeGroup = 1252,
    ModeAc = 1110,
    ModeAcs = 1111,
    ModeDc = 1112,
    ModeAcDc = 1115,
    SetMode = 1177,
    RangeGroup = 1253,
    RangeLow = 1255,
    RangeHigh = 1256,
    RangeAuto = 1260,
    SetRange = 1180,
    SetAc = CDirectDialog::Set1,
    AcUp = CDirectDialog::Up1,
    AcDown = CDirectDialog::Down1,
    SetDc = CDirectDialog::Set2,
    DcUp = CDirectDialog::Up2,
    DcDown = CDirectDialog::Down2,
    SetFreq = CDirectDialog::Set3,
    FreqUp = CDirectDialog::Up3,
    FreqDown = CDirectDialog::Down3,
    BankGroup = 1254,
    Bank = 1257,
    SetBank = 1181,
    VoltMeasureGroup = 1258,
    SetVoltMeasure = 1182,
    CurrMeasureGroup = 1259,
    SetCurrMeasure = 1183,
    RangeBox = 1096,
    ModeBox = 1097,
    RangeLabel = 1240,
    ModeLabel = 1241,
};

// The Narla leaves the switch and shares the final return with any variant not listed, so a new
// variant gets that dialog number unless it is given a case here.
int dialogOf(NarVariant variant)
{
    switch (variant) {
    case NarVariant::Narm:
        return 204;
    case NarVariant::Narw:
        return 207;
    case NarVariant::Narla:
        break;
    }
    return 196;
}

} // namespace

// timers() can be used in the initializer list because the base is constructed first. The Narla
// branch dereferences context.narla, the others context.narm, and both dereference link and
// profile, so these must be set for the chosen variant.
CDirectNarDialog::CDirectNarDialog(NarVariant variant, const DirectNarContext& context, QWidget* parent)
    : CDirectDialog(dialogOf(variant), context.timers, parent), m_context(context),
      m_core(variant == NarVariant::Narla
                 ? std::make_unique<NarDirectControl>(*context.narla, *context.link, *context.profile, timers(),
                                                      context.environment)
                 : std::make_unique<NarDirectControl>(variant, *context.narm, *context.link, *context.profile, timers(),
                                                      context.environment))
{
    // The order matters: exchangeToControls comes last because it fills the widgets that build
    // created, from the settings of the control that setCore registered.
    build();
    setCore(*m_core);
    exchangeToControls();
}

CDirectNarDialog::~CDirectNarDialog()
{
    // Runs while m_core is still alive, since members are destroyed only after the destructor
    // body. It writes the variant's lasting keys, where writeClosingKeys writes the closing keys
    // that every variant shares.
    m_core->settings().write(*m_context.profile, NarDirectSettings::lastingKeys(m_core->variant()));
}

int CDirectNarDialog::folderColumns() const
{
    return m_core->variant() == NarVariant::Narla ? 0 : 4;
}

void CDirectNarDialog::build()
{
    const NarVariant variant = m_core->variant();
    const bool narla = variant == NarVariant::Narla;
    NarDirectSettings& s = m_core->settings();

    // ---- Mode, range, bank, measuring kinds.
    auto* modeBox = add(ModeGroup, new QGroupBox(ownText(9301), this));
    auto* modeRow = new QHBoxLayout(modeBox);
    m_mode = new QButtonGroup(this);
    // A radio's position in this array is its button id, so nMode 0 to 3 means AC, AC-S, DC and
    // AC+DC; updateSeriesEnables relies on 2 being DC and 3 being AC+DC.
    const int modeRadios[] = {ModeAc, ModeAcs, ModeDc, ModeAcDc};
    for (int i = 0; i < 4; ++i) {
        modeRow->addWidget(radio(modeRadios[i], 9302 + i, m_mode, i));
    }
    modeRow->addWidget(pushButton(SetMode, 9306));
    // AC-S is hidden for the Narm and Narw but stays in the group with id 1, so the ids of DC and
    // AC+DC are the same in every variant.
    control(ModeAcs)->setVisible(narla);

    auto* rangeBox = add(RangeGroup, new QGroupBox(ownText(9307), this));
    auto* rangeRow = new QHBoxLayout(rangeBox);
    m_range = new QButtonGroup(this);
    rangeRow->addWidget(radio(RangeLow, 9308, m_range, 0));
    rangeRow->addWidget(radio(RangeHigh, 9309, m_range, 1));
    rangeRow->addWidget(radio(RangeAuto, 9310, m_range, 2));
    rangeRow->addWidget(pushButton(SetRange, 9311));
    control(RangeAuto)->hide(); // a stored AUTO still selects it

    auto* bankBox = add(BankGroup, new QGroupBox(ownText(9318), this));
    auto* bankRow = new QHBoxLayout(bankBox);
    auto* bank = add(Bank, new QComboBox(this));
    // Items 0 to 14, so a combo index equals the bank number and writeSeriesControls can use nBank
    // as the index directly.
    for (int b = 0; b <= 14; ++b) {
        bank->addItem(QString::number(b));
    }
    bankRow->addWidget(label(ownText(9319), bank));
    bankRow->addWidget(bank);
    bankRow->addWidget(pushButton(SetBank, 9320));
    // For the Narm and Narw the combo is hidden, but readSeriesControls still reads nBank from it.
    bankBox->setVisible(narla);

    m_voltMeasure = new QButtonGroup(this);
    m_currMeasure = new QButtonGroup(this);
    // One entry per measuring group: box number, title text, button group, three radio numbers,
    // the text of the first radio (radio i uses firstText + i), and the set button with its text.
    // A radio's index 0 to 2 becomes its button id, and so the value of nVoltMode or nCurrMode.
    const struct {
        int group, title;
        QButtonGroup* buttons;
        std::array<int, 3> radios;
        int firstText, button, buttonText;
    } measures[] = {{VoltMeasureGroup, 9321, m_voltMeasure, {1116, 1117, 1118}, 9322, SetVoltMeasure, 9325},
                    {CurrMeasureGroup, 9326, m_currMeasure, {1119, 1121, 1122}, 9327, SetCurrMeasure, 9330}};
    std::array<QGroupBox*, 2> measureBoxes{};
    for (std::size_t b = 0; b < measureBoxes.size(); ++b) {
        const auto& m = measures[b];
        auto* box = add(m.group, new QGroupBox(ownText(m.title), this));
        auto* row = new QHBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            row->addWidget(radio(m.radios[std::size_t(i)], m.firstText + i, m.buttons, i));
        }
        row->addWidget(pushButton(m.button, m.buttonText));
        // Only the Narm hides both groups; its stored measuring kinds are still read from the
        // hidden radios.
        box->setVisible(variant != NarVariant::Narm);
        measureBoxes[b] = box;
    }

    // ---- The three set-point groups.
    SetGroupLayout ac = setGroupAt(0, s);
    ac.title = ownText(9312);
    ac.valueText = ownText(9313);
    ac.unitText = QStringLiteral("[V]");
    ac.quantity = 119;
    // The lambda reaches the group through m_core at each call instead of holding a reference. It
    // captures this, so it is valid only while the dialog exists.
    ac.group = [this]() -> SetPointGroup& { return m_core->settings().ac; };
    ac.set = [this] { setPoint(Group::Ac); };
    SetGroupLayout dc = setGroupAt(1, s);
    dc.title = ownText(9314);
    dc.valueText = ownText(9315);
    dc.unitText = QStringLiteral("[V]");
    dc.quantity = 120;
    dc.group = [this]() -> SetPointGroup& { return m_core->settings().dc; };
    dc.set = [this] { setPoint(Group::Dc); };
    SetGroupLayout freq = setGroupAt(2, s);
    freq.title = ownText(9316);
    freq.valueText = ownText(9317);
    freq.unitText = QStringLiteral("[Hz]");
    freq.quantity = 187;
    freq.group = [this]() -> SetPointGroup& { return m_core->settings().frequency; };
    freq.set = [this] { setPoint(Group::Frequency); };
    auto* setPoints = new QHBoxLayout;
    setPoints->addWidget(buildSetGroup(ac));
    setPoints->addWidget(buildSetGroup(dc));
    setPoints->addWidget(buildSetGroup(freq));
    auto* resultRow = buildResultRow();

    // ---- Output and alarm.
    auto* outputBox = buildOutputGroup(9064);
    // Puts the alarm row at row 2 of the output box's grid; the cast needs buildOutputGroup to
    // give that box a QGridLayout.
    addAlarmRow(static_cast<QGridLayout*>(outputBox->layout()), 2);

    // ---- Monitoring, with the range and mode of the last status poll.
    auto* monitorBox = buildMonitorGroup(
        s,
        {&s.m_dVoltMonMax, &s.m_dVoltMonMin, &s.m_dCurrMonMax, &s.m_dCurrMonMin, &s.m_dPowerMonMax, &s.m_dPowerMonMin},
        [this] {
            // Both status boxes show "--" until showSeriesState fills them. Each label gets its
            // own number, so the range label can be hidden together with its box.
            auto* boxes = new QHBoxLayout;
            for (const auto& [id, labelId, text] :
                 {std::tuple{RangeBox, RangeLabel, 9331}, std::tuple{ModeBox, ModeLabel, 9332}}) {
                auto* box = status(id, 100);
                box->setText(QStringLiteral("--"));
                boxes->addWidget(label(ownText(text), box, labelId));
                boxes->addWidget(box);
            }
            boxes->addStretch();
            return boxes;
        });
    // The Narm's status poll reads no range.
    control(RangeBox)->setVisible(variant != NarVariant::Narm);
    // Hidden together with the box, so that no label is left without its box.
    control(RangeLabel)->setVisible(variant != NarVariant::Narm);

    auto* buttons = buildClosingRow(9113, true);

    // Three columns; Stretch() takes up the spare height so that the groups stay at the top and
    // the closing buttons at the bottom of the last column.
    layOutColumns({{modeBox, rangeBox, bankBox, measureBoxes[0], measureBoxes[1], outputBox, Stretch()},
                   {setPoints, resultRow, Stretch()},
                   {monitorBox, Stretch(), buttons}});

    // ---- Wiring.
    onClick(SetMode, [this] { OnSetMode(); });
    onClick(SetRange, [this] { OnSetRange(); });
    onClick(SetBank, [this] { OnSetWaveBank(); });
    onClick(SetVoltMeasure, [this] { OnSetVoltMeasure(); });
    onClick(SetCurrMeasure, [this] { OnSetCurrMeasure(); });
    // Choosing a mode re-runs the enables at once, before SetMode is pressed, because
    // updateSeriesEnables reads the checked radio rather than the stored mode.
    ButtonHandler::onChosen(m_mode, this, [this](int) { updateEnables(); });
}

// ---- Data exchange of the series' controls.

bool CDirectNarDialog::readSeriesControls()
{
    NarDirectSettings& s = m_staged;
    // Starts from a full copy, so fields that are not read here keep their current values. Each
    // read passes the stored value as its fallback, and nothing here can fail a check, so the
    // result is always true.
    s = m_core->settings();
    s.nMode = checkedOr(m_mode, s.nMode);
    s.nRange = checkedOr(m_range, s.nRange);
    s.nBank = indexOr(Bank, s.nBank);
    s.nVoltMode = checkedOr(m_voltMeasure, s.nVoltMode);
    s.nCurrMode = checkedOr(m_currMeasure, s.nCurrMode);
    return true;
}

void CDirectNarDialog::commitSeriesControls()
{
    NarDirectSettings& s = m_core->settings();
    // Only these five fields go back; everything else in m_staged is just the copy and is not
    // written.
    s.nMode = m_staged.nMode;
    s.nRange = m_staged.nRange;
    s.nBank = m_staged.nBank;
    s.nVoltMode = m_staged.nVoltMode;
    s.nCurrMode = m_staged.nCurrMode;
}

void CDirectNarDialog::writeSeriesControls()
{
    const NarDirectSettings& s = m_core->settings();
    checkIndex(m_mode, s.nMode);
    checkIndex(m_range, s.nRange);
    checkIndex(m_voltMeasure, s.nVoltMode);
    checkIndex(m_currMeasure, s.nCurrMode);
    combo(Bank)->setCurrentIndex(s.nBank);
}

// ---- What the control reports.

void CDirectNarDialog::showSeriesState()
{
    edit(RangeBox)->setText(m_core->rangeText());
    edit(ModeBox)->setText(m_core->modeText());
}

void CDirectNarDialog::updateSeriesEnables()
{
    // The mode chooses the groups that may be set: AC and AC-S the AC
    // voltage and the frequency, DC the DC voltage, AC+DC all three.
    const int mode = checkedOr(m_mode, m_core->settings().nMode);
    // Example: with mode 2 (DC), AC and frequency are off and DC is on; with 0 or 1, AC and
    // frequency are on and DC is off; with 3, all three are on. The stored mode is used only when
    // no radio is checked.
    enable({SetAc, AcUp, AcDown}, mode != 2);
    enable({SetDc, DcUp, DcDown}, mode == 2 || mode == 3);
    enable({SetFreq, FreqUp, FreqDown}, mode != 2);
}

void CDirectNarDialog::writeClosingKeys()
{
    // Uses closingKeys for every variant; the per-variant lasting keys are written by the
    // destructor.
    m_core->settings().write(*m_context.profile, NarDirectSettings::closingKeys());
}

// ---- Handlers.

void CDirectNarDialog::setPoint(Group group)
{
    // group is captured by value, so the lambda does not depend on the caller's variable.
    run([this, group] { m_core->setPoint(group); });
}

void CDirectNarDialog::OnSetMode()
{
    // Each handler wraps exactly one call on the control in run.
    run([this] { m_core->setMode(); });
}

void CDirectNarDialog::OnSetRange()
{
    run([this] { m_core->setRange(); });
}

void CDirectNarDialog::OnSetWaveBank()
{
    run([this] { m_core->setBank(); });
}

void CDirectNarDialog::OnSetVoltMeasure()
{
    run([this] { m_core->setVoltMeasure(); });
}

void CDirectNarDialog::OnSetCurrMeasure()
{
    run([this] { m_core->setCurrMeasure(); });
}

} // namespace ivra
