#include "direct/gui/CDirectMoxDlg.h"

#include "controls/CEditTips.h"
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "direct/DirectTexts.h"
#include "direct/gui/CDirectFolderDlg.h"
#include "direct/gui/CTickScale.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Group = MoxDirectControl::Group;

constexpr int kDialog = 216;

// The dialog's caption (0) and labels in the language in use.
QString ownText(int control)
{
    return str(StringTable::dialogKey(kDialog, control));
}

// A label's text without its mnemonic, as a screen reader names a control.
QString plain(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

// Control numbers.
enum : int {
    // Values, ranges and steps of the three set-point groups.
    AcValue = 1025,
    DcValue = 1026,
    FreqValue = 1027,
    DcStep = 1023,
    AcStep = 1024,
    FreqStep = 1029,
    DcMax = 1004,
    DcMin = 1002,
    AcMax = 1005,
    AcMin = 1003,
    FreqMax = 1012,
    FreqMin = 1013,
    VoltMonMax = 1006,
    VoltMonMin = 1009,
    CurrMonMax = 1007,
    CurrMonMin = 1010,
    Interval = 1049,
    SoftStartTime = 1030,
    SoftStopTime = 1031,
    Phase = 1032,
    Duty = 1033,
    SweepStart = 1034,
    SweepStop = 1035,
    SweepTime = 1036,
    MeasTime = 1037,
    Result = 1218,
    WaveName = 1233,
    VoltReading = 1132,
    CurrReading = 1113,
    OutputBox = 1019,
    MonitorBox = 1020,
    ElapsedBox = 1028,
    DcBar = 1229,
    AcBar = 1230,
    FreqBar = 1248,
    VoltBar = 1231,
    CurrBar = 1232,
    DcScale = 1242,
    AcScale = 1243,
    FreqScale = 1251,
    VoltScale = 1244,
    CurrScale = 1245,
    Bipolar = 1261,
    Unipolar = 1262,
    SetPolarity = 1184,
    Cv = 1255,
    Cc = 1256,
    SetCvCc = 1180,
    ModeAc = 1110,
    ModeAcs = 1111,
    ModeDc = 1112,
    ModeAcDc = 1115,
    SetAcState = 1177,
    VoltResponse = 1272,
    CurrResponse = 1273,
    Model = 1316,
    SetResponse = 1183,
    Wave = 1257,
    PhaseCheck = 1103,
    DutyCheck = 1104,
    SweepCheck = 1105,
    SweepSpacing = 1269,
    SetWave = 1181,
    SetDc = 1176,
    DcUp = 1160,
    DcDown = 1152,
    SetAc = 1174,
    AcUp = 1161,
    AcDown = 1153,
    SetFreq = 1175,
    FreqUp = 1162,
    FreqDown = 1154,
    VoltCheck = 1043,
    CurrCheck = 1042,
    MeasDc = 1116,
    MeasAc = 1117,
    MeasDcAc = 1118,
    MeasMax = 1123,
    MeasMin = 1124,
    MeasTimeCheck = 1171,
    SetMeasurement = 1182,
    FileCheck = 1225,
    Folder = 1048,
    Start = 1014,
    Stop = 1015,
    On = 1178,
    Off = 1179,
    SoftStartCheck = 1101,
    SoftStopCheck = 1102,
    StopMark = 1295,
    StopLabel = 1296,
    StartMark = 1297,
    StartLabel = 1298,
    AlarmClear = 1068,
    CloseButton = 1,
    CancelButton = 2,
    DcGroup = 53038,
    AcGroup = 53039,
    DcValueLabel = 53000,
    AcValueLabel = 53007,
};

const int kDcUnits[] = {53001, 53003, 53004, 53043};
const int kAcUnits[] = {53005, 53006, 53008, 53011};

// The edits checked when they lose the focus: the limits and the steps.
const int kRangeEdits[] = {DcMax,      DcMin,      AcMax,      AcMin,  FreqMax, FreqMin, VoltMonMax,
                           VoltMonMin, CurrMonMax, CurrMonMin, DcStep, AcStep,  FreqStep};

const QColor kGrey(192, 192, 192);

} // namespace

// ---- Construction.

CDirectMoxDlg::CDirectMoxDlg(const DirectMoxContext& context, QWidget* parent)
    : OkButtonDialog(parent), m_context(context), m_ownTimers(context.timers ? nullptr : std::make_unique<QtTimers>()),
      m_core(std::make_unique<MoxDirectControl>(*context.commands, *context.direct, *context.link, *context.profile,
                                                context.timers ? *context.timers : *m_ownTimers, context.environment))
{
    runFolderDialog = [this](DirectFolderChoice& choice) {
        CDirectFolderDlg dlg(choice, this);
        if (dlg.exec() != QDialog::Accepted) {
            return false;
        }
        choice = dlg.choice();
        return true;
    };
    build();
    m_caption = windowTitle();

    const MoxDirectSettings& s = m_core->settings();
    auto initBar = [this](int id, double maximum, double minimum, double value, ColorRef line, ColorRef area) {
        bar(id)->Init(maximum, minimum, value, toQColor(line), toQColor(area));
    };
    initBar(DcBar, s.dc.maximum, s.dc.minimum, SetPointGroup::kNoValue, s.colorLine2, s.colorArea2);
    initBar(AcBar, s.ac.maximum, s.ac.minimum, SetPointGroup::kNoValue, s.colorLine1, s.colorArea2);
    initBar(FreqBar, s.frequency.maximum, s.frequency.minimum, SetPointGroup::kNoValue, s.colorLine3, s.colorArea2);
    initBar(VoltBar, s.m_dVoltMonMax, s.m_dVoltMonMin, 0.0, s.colorLine2, s.colorArea3);
    initBar(CurrBar, s.m_dCurrMonMax, s.m_dCurrMonMin, 0.0, s.colorLine1, s.colorArea3);
    const TickScale quarters{0, 4, {0, 1, 2, 3, 4}};
    scale(VoltScale)->setScale(quarters);
    scale(CurrScale)->setScale(quarters);

    m_shownModel = s.m_nModelResp;
    fillCurrentResponses();
    exchangeToControls();
    connect(m_core.get(), &MoxDirectControl::changed, this, [this] { showState(); });
}

CDirectMoxDlg::~CDirectMoxDlg()
{
    m_core->settings().write(*m_context.profile, MoxDirectSettings::lastingKeys());
}

template <typename W> W* CDirectMoxDlg::add(int id, W* widget)
{
    m_controls[id] = widget;
    return widget;
}

QWidget* CDirectMoxDlg::control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QLineEdit* CDirectMoxDlg::edit(int id) const
{
    return qobject_cast<QLineEdit*>(control(id));
}

QAbstractButton* CDirectMoxDlg::button(int id) const
{
    return qobject_cast<QAbstractButton*>(control(id));
}

QComboBox* CDirectMoxDlg::combo(int id) const
{
    return qobject_cast<QComboBox*>(control(id));
}

CProgBar* CDirectMoxDlg::bar(int id) const
{
    return qobject_cast<CProgBar*>(control(id));
}

CTickScale* CDirectMoxDlg::scale(int id) const
{
    return qobject_cast<CTickScale*>(control(id));
}

void CDirectMoxDlg::build()
{
    setWindowTitle(ownText(0));
    const QString face = str(109);

    auto label = [this](const QString& text, QWidget* buddy, int id = 0) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        if (id) {
            add(id, l);
        }
        return l;
    };
    auto unit = [this](const QString& text, int id = 0) {
        auto* l = new QLabel(text, this);
        if (id) {
            add(id, l);
        }
        return l;
    };
    auto pushButton = [this](int id, int text) {
        auto* b = add(id, new QPushButton(ownText(text), this));
        b->setAutoDefault(false);
        return b;
    };
    auto radio = [this](int id, int text, QButtonGroup* group, int index) {
        auto* r = add(id, new QRadioButton(ownText(text), this));
        group->addButton(r, index);
        return r;
    };
    auto check = [this](int id, int text) { return add(id, new QCheckBox(ownText(text), this)); };
    auto plainEdit = [this](int id) { return add(id, new QLineEdit(this)); };
    auto tipEdit = [this](int id, int tip, double minimum, double maximum) {
        auto* e = add(id, new CEditTips(this));
        e->CreateTip();
        e->SetTipText(str(tip));
        e->SetRange(minimum, maximum);
        return e;
    };
    auto status = [this, &face](int id, int tenths) {
        auto* e = add(id, new CStatusEdit(this));
        e->SetTextColor(Qt::black);
        e->SetBkColor(kGrey);
        e->SetPointFont(tenths, face);
        return e;
    };

    // An edit with its up-down buttons beside it.
    auto spinned = [this](QLineEdit* e, int spinId, int minimum, int maximum) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(e, 1);
        row->addWidget(add(spinId, new UpDownButtons(e, minimum, maximum, ownText(9077), ownText(9078), box)));
        for (const auto& [id, widget] : m_controls) {
            if (widget == e) {
                m_spinOf[spinId] = id;
            }
        }
        return box;
    };

    // ---- Mode, response, result.
    auto* modeBox = new QGroupBox(ownText(9001), this);
    auto* modeGrid = new QGridLayout(modeBox);
    m_polarity = new QButtonGroup(this);
    m_cvcc = new QButtonGroup(this);
    m_acMode = new QButtonGroup(this);
    modeGrid->addWidget(radio(Bipolar, 9002, m_polarity, 0), 0, 0);
    modeGrid->addWidget(radio(Unipolar, 9003, m_polarity, 1), 0, 1);
    modeGrid->addWidget(pushButton(SetPolarity, 9004), 0, 3);
    modeGrid->addWidget(radio(Cv, 9005, m_cvcc, 0), 1, 0);
    modeGrid->addWidget(radio(Cc, 9006, m_cvcc, 1), 1, 1);
    modeGrid->addWidget(pushButton(SetCvCc, 9007), 1, 3);
    auto* hidden = new QHBoxLayout;
    hidden->addWidget(radio(ModeAc, 9008, m_acMode, 0));
    hidden->addWidget(radio(ModeAcs, 9009, m_acMode, 1));
    control(ModeAc)->hide();
    control(ModeAcs)->hide();
    modeGrid->addLayout(hidden, 2, 0);
    modeGrid->addWidget(radio(ModeDc, 9010, m_acMode, 2), 2, 1);
    modeGrid->addWidget(radio(ModeAcDc, 9011, m_acMode, 3), 2, 2);
    modeGrid->addWidget(pushButton(SetAcState, 9012), 2, 3);

    auto* responseBox = new QGroupBox(ownText(9013), this);
    auto* responseGrid = new QGridLayout(responseBox);
    auto* voltResponse = add(VoltResponse, new QComboBox(this));
    for (const char* item : {"3.5", "10", "35", "100"}) {
        voltResponse->addItem(QString::fromLatin1(item) + str(388));
    }
    auto* currResponse = add(CurrResponse, new QComboBox(this));
    auto* model = add(Model, new QComboBox(this));
    model->addItems({QStringLiteral("MOX20-20"), QStringLiteral("MOX40-10"), QStringLiteral("MOX60-6.7"),
                     QStringLiteral("MOX80-5")});
    responseGrid->addWidget(label(ownText(9014), voltResponse), 0, 0);
    responseGrid->addWidget(voltResponse, 0, 1);
    responseGrid->addWidget(label(ownText(9015), currResponse), 1, 0);
    responseGrid->addWidget(currResponse, 1, 1);
    responseGrid->addWidget(label(ownText(9016), model), 2, 0);
    responseGrid->addWidget(model, 2, 1);
    responseGrid->addWidget(pushButton(SetResponse, 9017), 3, 1);

    auto* result = plainEdit(Result);
    result->setReadOnly(true);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(label(ownText(9018), result));
    resultRow->addWidget(result, 1);

    // ---- AC waveform and frequency options.
    auto* waveBox = new QGroupBox(ownText(9019), this);
    auto* waveGrid = new QGridLayout(waveBox);
    auto* wave = add(Wave, new QComboBox(this));
    wave->addItems(WaveNames::MoxWaveNames());
    wave->setAccessibleName(plain(ownText(9019)));
    auto* waveName = plainEdit(WaveName);
    waveName->setReadOnly(true);
    waveName->setAccessibleName(ownText(9074));
    waveGrid->addWidget(wave, 0, 0);
    waveGrid->addWidget(waveName, 0, 1, 1, 2);
    auto* phase = tipEdit(Phase, 386, 0, 359);
    phase->setAccessibleName(ownText(9020));
    waveGrid->addWidget(check(PhaseCheck, 9020), 1, 0);
    waveGrid->addWidget(spinned(phase, 1264, 0, 359), 1, 1);
    waveGrid->addWidget(unit(QStringLiteral("[deg]")), 1, 2);
    auto* duty = tipEdit(Duty, 387, 0.1, 99.9);
    duty->setAccessibleName(ownText(9021));
    waveGrid->addWidget(check(DutyCheck, 9021), 2, 0);
    waveGrid->addWidget(spinned(duty, 1265, 1, 99), 2, 1);
    waveGrid->addWidget(unit(QStringLiteral("[%]")), 2, 2);
    auto* sweepBox = new QGroupBox(ownText(9022), waveBox);
    auto* sweepGrid = new QGridLayout(sweepBox);
    sweepGrid->addWidget(check(SweepCheck, 9023), 0, 0);
    struct SweepEdit {
        int id, text, spin, maximum;
    };
    const SweepEdit sweepEdits[] = {
        {SweepStart, 9024, 1143, 100000}, {SweepStop, 9025, 1144, 100000}, {SweepTime, 9026, 1268, 1000}};
    int row = 1;
    for (const SweepEdit& se : sweepEdits) {
        CEditTips* e = se.id == SweepTime ? tipEdit(se.id, 384, 0.0001, 1000) : tipEdit(se.id, 383, 0.01, 100000);
        const int id = se.id;
        sweepGrid->addWidget(label(ownText(se.text), e), row, 0);
        sweepGrid->addWidget(spinned(e, se.spin, 1, se.maximum), row, 1);
        sweepGrid->addWidget(unit(id == SweepTime ? QStringLiteral("[s]") : QStringLiteral("[Hz]")), row, 2);
        ++row;
    }
    auto* spacing = add(SweepSpacing, new QComboBox(this));
    spacing->addItems({ownText(9028), ownText(9029)});
    sweepGrid->addWidget(label(ownText(9027), spacing), row, 0);
    sweepGrid->addWidget(spacing, row, 1);
    waveGrid->addWidget(sweepBox, 3, 0, 1, 3);
    waveGrid->addWidget(pushButton(SetWave, 9017), 4, 2);

    // ---- The three set-point groups.
    struct SetGroup {
        int box, maxEdit, minEdit, scaleId, barId, valueLabel, valueEdit, setButton, setText, stepBox, up, upText, down,
            downText, stepEdit, stepText;
        const int* units; // the unit labels of the group, or null
        int valueSpin, valueSpinMin, valueSpinMax, stepSpin, stepSpinMax;
    };
    const SetGroup groups[] = {
        {DcGroup, DcMax,  DcMin, DcScale, DcBar, DcValueLabel, DcValue, SetDc,   9032,      9033, DcUp,
         9034,    DcDown, 9035,  DcStep,  9036,  kDcUnits,     1141,    -100000, 999999999, 1238, 9999},
        {AcGroup, AcMax,  AcMin, AcScale, AcBar, AcValueLabel, AcValue, SetAc,   9037,      9033, AcUp,
         9038,    AcDown, 9039,  AcStep,  9040,  kAcUnits,     1140,    -100000, 999999999, 1239, 9999},
        {0,    FreqMax,  FreqMin, FreqScale, FreqBar, 0,       FreqValue, SetFreq, 9042,   9033, FreqUp,
         9043, FreqDown, 9044,    FreqStep,  9045,    nullptr, 1142,      1,       100000, 1250, 100000},
    };
    auto* setPoints = new QHBoxLayout;
    for (const SetGroup& g : groups) {
        auto* box = new QGroupBox(g.box ? QString() : str(187), this);
        if (g.box) {
            add(g.box, box);
        }
        auto* grid = new QGridLayout(box);
        auto* maxEdit = plainEdit(g.maxEdit);
        auto* minEdit = plainEdit(g.minEdit);
        const QString unitText = g.units ? QString() : QStringLiteral("[Hz]");
        grid->addWidget(label(ownText(9030), maxEdit), 0, 0);
        grid->addWidget(maxEdit, 0, 1);
        grid->addWidget(unit(unitText, g.units ? g.units[0] : 0), 0, 2);
        auto* barRow = new QHBoxLayout;
        barRow->addWidget(add(g.scaleId, new CTickScale(this)));
        auto* levelBar = add(g.barId, new CProgBar(this));
        levelBar->setMinimumSize(24, 120);
        barRow->addWidget(levelBar);
        barRow->addStretch();
        grid->addLayout(barRow, 1, 0, 1, 3);
        grid->addWidget(label(ownText(9031), minEdit), 2, 0);
        grid->addWidget(minEdit, 2, 1);
        grid->addWidget(unit(unitText, g.units ? g.units[1] : 0), 2, 2);
        QLineEdit* value = g.valueEdit == FreqValue ? static_cast<QLineEdit*>(tipEdit(FreqValue, 383, 0.01, 100000))
                                                    : plainEdit(g.valueEdit);
        grid->addWidget(label(g.valueLabel ? QString() : ownText(9041), value, g.valueLabel), 3, 0, 1, 3);
        grid->addWidget(spinned(value, g.valueSpin, g.valueSpinMin, g.valueSpinMax), 4, 0, 1, 2);
        grid->addWidget(unit(unitText, g.units ? g.units[2] : 0), 4, 2);
        grid->addWidget(pushButton(g.setButton, g.setText), 5, 0, 1, 3);
        auto* stepBox = new QGroupBox(ownText(g.stepBox), box);
        auto* stepGrid = new QGridLayout(stepBox);
        stepGrid->addWidget(pushButton(g.up, g.upText), 0, 0);
        stepGrid->addWidget(pushButton(g.down, g.downText), 0, 1);
        auto* stepEdit = plainEdit(g.stepEdit);
        stepGrid->addWidget(label(ownText(g.stepText), stepEdit), 1, 0, 1, 2);
        stepGrid->addWidget(spinned(stepEdit, g.stepSpin, 0, g.stepSpinMax), 2, 0);
        stepGrid->addWidget(unit(unitText, g.units ? g.units[3] : 0), 2, 1);
        grid->addWidget(stepBox, 6, 0, 1, 3);
        setPoints->addWidget(box);
    }

    // ---- Monitor readings, measurement, monitoring, output, alarm.
    auto* monitorBox = new QGroupBox(ownText(9046), this);
    auto* monitorGrid = new QGridLayout(monitorBox);
    m_monitorBoxes = new QButtonGroup(this);
    m_monitorBoxes->setExclusive(false);
    struct Reading {
        int maxEdit, minEdit, scaleId, barId, checkId, checkText, readingId, readingName;
        const char* unitText;
    };
    const Reading readings[] = {
        {VoltMonMax, VoltMonMin, VoltScale, VoltBar, VoltCheck, 9047, VoltReading, 9075, "[V]"},
        {CurrMonMax, CurrMonMin, CurrScale, CurrBar, CurrCheck, 9048, CurrReading, 9076, "[A]"},
    };
    int column = 0;
    for (const Reading& r : readings) {
        auto* maxEdit = plainEdit(r.maxEdit);
        auto* minEdit = plainEdit(r.minEdit);
        monitorGrid->addWidget(label(ownText(9030), maxEdit), 0, column);
        monitorGrid->addWidget(maxEdit, 0, column + 1);
        monitorGrid->addWidget(unit(QString::fromLatin1(r.unitText)), 0, column + 2);
        auto* barRow = new QHBoxLayout;
        barRow->addWidget(add(r.scaleId, new CTickScale(this)));
        auto* levelBar = add(r.barId, new CProgBar(this));
        levelBar->setMinimumSize(24, 120);
        barRow->addWidget(levelBar);
        barRow->addStretch();
        monitorGrid->addLayout(barRow, 1, column, 1, 3);
        monitorGrid->addWidget(label(ownText(9031), minEdit), 2, column);
        monitorGrid->addWidget(minEdit, 2, column + 1);
        monitorGrid->addWidget(unit(QString::fromLatin1(r.unitText)), 2, column + 2);
        auto* box = check(r.checkId, r.checkText);
        m_monitorBoxes->addButton(box, r.checkId);
        monitorGrid->addWidget(box, 3, column, 1, 3);
        auto* reading = status(r.readingId, 140);
        reading->setAccessibleName(ownText(r.readingName));
        monitorGrid->addWidget(reading, 4, column, 1, 2);
        monitorGrid->addWidget(unit(QString::fromLatin1(r.unitText)), 4, column + 2);
        column += 3;
    }

    auto* measureBox = new QGroupBox(ownText(9049), this);
    auto* measureGrid = new QGridLayout(measureBox);
    m_measure = new QButtonGroup(this);
    const std::array<std::pair<int, int>, 5> functions{
        {{MeasDc, 9050}, {MeasAc, 9051}, {MeasDcAc, 9052}, {MeasMax, 9053}, {MeasMin, 9054}}};
    for (int i = 0; i < int(functions.size()); ++i) {
        measureGrid->addWidget(radio(functions[std::size_t(i)].first, functions[std::size_t(i)].second, m_measure, i),
                               i / 3, i % 3);
    }
    auto* measTime = tipEdit(MeasTime, 376, 0.0001, 3600);
    measTime->setAccessibleName(ownText(9055));
    measureGrid->addWidget(check(MeasTimeCheck, 9055), 2, 0);
    measureGrid->addWidget(spinned(measTime, 1270, 1, 3600), 2, 1);
    measureGrid->addWidget(unit(QStringLiteral("[s]")), 2, 2);
    measureGrid->addWidget(pushButton(SetMeasurement, 9017), 3, 2);

    auto* settingsBox = new QGroupBox(ownText(9056), this);
    auto* settingsGrid = new QGridLayout(settingsBox);
    auto* interval = tipEdit(Interval, 220, 500, 600000);
    settingsGrid->addWidget(label(ownText(9057), interval), 0, 0);
    settingsGrid->addWidget(spinned(interval, 1120, 500, 600000), 0, 1);
    settingsGrid->addWidget(unit(QStringLiteral("[ms]")), 0, 2);
    settingsGrid->addWidget(check(FileCheck, 9058), 1, 0);
    settingsGrid->addWidget(pushButton(Folder, 9059), 1, 1);
    auto* monitorState = status(MonitorBox, 170);
    monitorState->setText(QStringLiteral("OFF"));
    settingsGrid->addWidget(label(ownText(9060), monitorState), 2, 0);
    settingsGrid->addWidget(monitorState, 2, 1, 1, 2);
    auto* elapsed = status(ElapsedBox, 160);
    elapsed->setText(QStringLiteral("--"));
    settingsGrid->addWidget(label(ownText(9061), elapsed), 3, 0);
    settingsGrid->addWidget(elapsed, 3, 1, 1, 2);
    settingsGrid->addWidget(pushButton(Start, 9062), 4, 0);
    settingsGrid->addWidget(pushButton(Stop, 9063), 4, 1);

    auto* outputBox = new QGroupBox(ownText(9064), this);
    auto* outputGrid = new QGridLayout(outputBox);
    auto* outputState = status(OutputBox, 250);
    outputState->setText(QStringLiteral("OFF"));
    outputGrid->addWidget(label(ownText(9060), outputState), 0, 0);
    outputGrid->addWidget(outputState, 0, 1, 1, 3);
    outputGrid->addWidget(pushButton(On, 9065), 1, 0, 1, 2);
    outputGrid->addWidget(pushButton(Off, 9066), 1, 2, 1, 2);
    struct Soft {
        int checkId, text, editId, spinId, markId, labelId;
        QStyle::StandardPixmap icon;
    };
    const Soft softs[] = {{SoftStartCheck, 9067, SoftStartTime, 1246, StartMark, StartLabel, QStyle::SP_ArrowUp},
                          {SoftStopCheck, 9068, SoftStopTime, 1263, StopMark, StopLabel, QStyle::SP_ArrowDown}};
    row = 2;
    for (const Soft& s : softs) {
        auto* e = tipEdit(s.editId, 385, 0, 1000);
        e->setAccessibleName(ownText(s.text));
        outputGrid->addWidget(check(s.checkId, s.text), row, 0);
        outputGrid->addWidget(spinned(e, s.spinId, 0, 1000), row, 1);
        outputGrid->addWidget(unit(QStringLiteral("[s]")), row, 2);
        auto* mark = add(s.markId, new QLabel(this));
        mark->setPixmap(style()->standardIcon(s.icon).pixmap(16, 16));
        mark->hide();
        auto* left = add(s.labelId, new QLabel(this));
        left->hide();
        auto* countdown = new QHBoxLayout;
        countdown->addWidget(mark);
        countdown->addWidget(left);
        outputGrid->addLayout(countdown, row, 3);
        ++row;
    }

    auto* alarmBox = new QGroupBox(ownText(9070), this);
    auto* alarmRow = new QHBoxLayout(alarmBox);
    alarmRow->addWidget(pushButton(AlarmClear, 9071));

    auto* close = add(CloseButton, new QPushButton(ownText(9072), this));
    auto* cancel = add(CancelButton, new QPushButton(ownText(9073), this));
    cancel->hide();
    setOkButton(close);
    setCancelButton(cancel);

    // ---- Layout.
    auto* left = new QVBoxLayout;
    left->addWidget(modeBox);
    left->addWidget(responseBox);
    left->addWidget(waveBox);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addLayout(setPoints);
    middle->addLayout(resultRow);
    middle->addWidget(monitorBox);
    auto* right = new QVBoxLayout;
    right->addWidget(measureBox);
    right->addWidget(settingsBox);
    right->addWidget(outputBox);
    right->addWidget(alarmBox);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    // ---- Wiring.
    auto onClick = [this](int id, auto handler) { connect(button(id), &QAbstractButton::clicked, this, handler); };
    onClick(SetDc, [this] { OnSetDcValue(); });
    onClick(SetAc, [this] { OnSetAcValue(); });
    onClick(SetFreq, [this] { OnSetFrequency(); });
    onClick(DcUp, [this] { OnStep(Group::Dc, true); });
    onClick(DcDown, [this] { OnStep(Group::Dc, false); });
    onClick(AcUp, [this] { OnStep(Group::Ac, true); });
    onClick(AcDown, [this] { OnStep(Group::Ac, false); });
    onClick(FreqUp, [this] { OnStep(Group::Frequency, true); });
    onClick(FreqDown, [this] { OnStep(Group::Frequency, false); });
    onClick(SetPolarity, [this] { OnSetPolarity(); });
    onClick(SetCvCc, [this] { OnSetCvCc(); });
    onClick(SetAcState, [this] { OnSetAcState(); });
    onClick(SetResponse, [this] { OnSetResponse(); });
    onClick(SetWave, [this] { OnSetWaveform(); });
    onClick(SetMeasurement, [this] { OnSetMeasurement(); });
    onClick(AlarmClear, [this] { OnAlarmClear(); });
    onClick(On, [this] { OnOutputOn(); });
    onClick(Off, [this] { OnOutputOff(); });
    onClick(Start, [this] { OnMonitorStart(); });
    onClick(Stop, [this] { OnMonitorStop(); });
    onClick(Folder, [this] { OnFolder(); });
    for (int id : {PhaseCheck, DutyCheck, SweepCheck, MeasTimeCheck, SoftStartCheck, SoftStopCheck, FileCheck}) {
        onClick(id, [this] { updateEnables(); });
    }
    onClick(VoltCheck, [this] { monitorCheck(VoltCheck); });
    onClick(CurrCheck, [this] { monitorCheck(CurrCheck); });
    connect(m_acMode, &QButtonGroup::idClicked, this, [this] { updateEnables(); });
    connect(m_cvcc, &QButtonGroup::idClicked, this, [this] { relabelRange(); });
    connect(model, &QComboBox::activated, this, [this] { OnModelChange(); });
    connect(wave, &QComboBox::activated, this, [this] { OnWaveformChange(); });
    for (int id : kRangeEdits) {
        edit(id)->installEventFilter(this);
    }
    for (int id : {DcValue, AcValue, FreqValue}) {
        edit(id)->installEventFilter(this);
    }
    button(Stop)->setEnabled(false);
}

// ---- Data exchange.

bool CDirectMoxDlg::exchangeFromControls()
{
    MoxDirectSettings s = m_core->settings();
    DirectMonitorSettings& m = s.monitor;
    struct Real {
        int id;
        double* target;
        bool ranged;
        double minimum, maximum;
    };
    const Real reals[] = {
        {AcValue, &s.ac.value, false, 0, 0},
        {DcValue, &s.dc.value, false, 0, 0},
        {DcStep, &s.dc.step, false, 0, 0},
        {AcStep, &s.ac.step, false, 0, 0},
        {FreqStep, &s.frequency.step, false, 0, 0},
        {DcMin, &s.dc.minimum, false, 0, 0},
        {AcMin, &s.ac.minimum, false, 0, 0},
        {DcMax, &s.dc.maximum, false, 0, 0},
        {AcMax, &s.ac.maximum, false, 0, 0},
        {VoltMonMax, &s.m_dVoltMonMax, false, 0, 0},
        {CurrMonMax, &s.m_dCurrMonMax, false, 0, 0},
        {VoltMonMin, &s.m_dVoltMonMin, false, 0, 0},
        {CurrMonMin, &s.m_dCurrMonMin, false, 0, 0},
        {FreqMax, &s.frequency.maximum, false, 0, 0},
        {FreqMin, &s.frequency.minimum, false, 0, 0},
        {FreqValue, &s.frequency.value, true, 0.01, 100000},
    };
    for (const Real& r : reals) {
        const bool ok = r.ranged ? DialogExchange::readReal(edit(r.id), *r.target, r.minimum, r.maximum)
                                 : DialogExchange::readReal(edit(r.id), *r.target);
        if (!ok) {
            return false;
        }
    }
    if (!DialogExchange::readInt(edit(Interval), m.MonitorTimeMon, 500, 600000) ||
        !DialogExchange::readReal(edit(SoftStartTime), s.m_dSoftStart, 0, 1000) ||
        !DialogExchange::readReal(edit(SoftStopTime), s.m_dSoftStop, 0, 1000) ||
        !DialogExchange::readReal(edit(MeasTime), s.m_dMeasTime, 0.0001, 3600) ||
        !DialogExchange::readInt(edit(Phase), s.m_nDeg, 0, 359) ||
        !DialogExchange::readReal(edit(Duty), s.m_dDuty, 0.1, 99.9) ||
        !DialogExchange::readReal(edit(SweepStart), s.m_dStartFreq, 0.01, 100000) ||
        !DialogExchange::readReal(edit(SweepStop), s.m_dEndFreq, 0.01, 100000) ||
        !DialogExchange::readReal(edit(SweepTime), s.m_dFreqTime, 0.0001, 1000)) {
        return false;
    }
    auto checked = [this](int id) { return button(id)->isChecked() ? 1 : 0; };
    m.bCurrMon = checked(CurrCheck);
    m.bVoltMon = checked(VoltCheck);
    m.bFileMon = checked(FileCheck);
    s.m_bSoftStart = checked(SoftStartCheck);
    s.m_bSoftStop = checked(SoftStopCheck);
    s.m_bMeasTime = checked(MeasTimeCheck);
    s.m_bPhase = checked(PhaseCheck);
    s.m_bDuty = checked(DutyCheck);
    s.m_bSweep = checked(SweepCheck);
    s.nMode = m_acMode->checkedId() >= 0 ? m_acMode->checkedId() : s.nMode;
    s.nRange = m_cvcc->checkedId() >= 0 ? m_cvcc->checkedId() : s.nRange;
    s.m_nMeasMode = m_measure->checkedId() >= 0 ? m_measure->checkedId() : s.m_nMeasMode;
    s.nRange2 = m_polarity->checkedId() >= 0 ? m_polarity->checkedId() : s.nRange2;
    auto index = [this](int id, int current) {
        return combo(id)->currentIndex() >= 0 ? combo(id)->currentIndex() : current;
    };
    s.nBank = index(Wave, s.nBank);
    s.m_nSweep = index(SweepSpacing, s.m_nSweep);
    s.m_nVoltResp = index(VoltResponse, s.m_nVoltResp);
    s.m_nCurrResp = index(CurrResponse, s.m_nCurrResp);
    s.m_nModelResp = index(Model, s.m_nModelResp);
    m_core->settings() = s;
    return true;
}

void CDirectMoxDlg::exchangeToControls()
{
    const MoxDirectSettings& s = m_core->settings();
    const DirectMonitorSettings& m = s.monitor;
    auto real = [this](int id, double v) { DialogExchange::writeReal(edit(id), v); };
    real(AcValue, s.ac.value);
    real(DcValue, s.dc.value);
    real(FreqValue, s.frequency.value);
    real(DcStep, s.dc.step);
    real(AcStep, s.ac.step);
    real(FreqStep, s.frequency.step);
    real(DcMax, s.dc.maximum);
    real(DcMin, s.dc.minimum);
    real(AcMax, s.ac.maximum);
    real(AcMin, s.ac.minimum);
    real(FreqMax, s.frequency.maximum);
    real(FreqMin, s.frequency.minimum);
    real(VoltMonMax, s.m_dVoltMonMax);
    real(VoltMonMin, s.m_dVoltMonMin);
    real(CurrMonMax, s.m_dCurrMonMax);
    real(CurrMonMin, s.m_dCurrMonMin);
    real(SoftStartTime, s.m_dSoftStart);
    real(SoftStopTime, s.m_dSoftStop);
    real(MeasTime, s.m_dMeasTime);
    real(Duty, s.m_dDuty);
    real(SweepStart, s.m_dStartFreq);
    real(SweepStop, s.m_dEndFreq);
    real(SweepTime, s.m_dFreqTime);
    DialogExchange::writeInt(edit(Interval), m.MonitorTimeMon);
    DialogExchange::writeInt(edit(Phase), s.m_nDeg);
    auto check = [this](int id, int v) { button(id)->setChecked(v == 1); };
    check(CurrCheck, m.bCurrMon);
    check(VoltCheck, m.bVoltMon);
    check(FileCheck, m.bFileMon);
    check(SoftStartCheck, s.m_bSoftStart);
    check(SoftStopCheck, s.m_bSoftStop);
    check(MeasTimeCheck, s.m_bMeasTime);
    check(PhaseCheck, s.m_bPhase);
    check(DutyCheck, s.m_bDuty);
    check(SweepCheck, s.m_bSweep);
    auto radioOf = [](QButtonGroup* group, int id) {
        if (QAbstractButton* b = group->button(id)) {
            b->setChecked(true);
        }
    };
    radioOf(m_acMode, s.nMode);
    radioOf(m_cvcc, s.nRange);
    radioOf(m_measure, s.m_nMeasMode);
    radioOf(m_polarity, s.nRange2);
    combo(Wave)->setCurrentIndex(s.nBank);
    combo(SweepSpacing)->setCurrentIndex(s.m_nSweep);
    combo(VoltResponse)->setCurrentIndex(s.m_nVoltResp);
    combo(CurrResponse)->setCurrentIndex(s.m_nCurrResp);
    combo(Model)->setCurrentIndex(s.m_nModelResp);
    edit(WaveName)->setText(waveName(s.nBank));
    relabelRange();
    showState();
}

// ---- What the control reports.

void CDirectMoxDlg::showState()
{
    const MoxDirectSettings& s = m_core->settings();
    edit(Result)->setText(m_core->result());
    bar(DcBar)->SetValue(s.dc.barValue());
    bar(AcBar)->SetValue(s.ac.barValue());
    bar(FreqBar)->SetValue(s.frequency.barValue());
    scale(DcScale)->setScale(s.dc.tickScale());
    scale(AcScale)->setScale(s.ac.tickScale());
    scale(FreqScale)->setScale(s.frequency.tickScale());

    auto* output = static_cast<CStatusEdit*>(control(OutputBox));
    output->setText(m_core->outputIsOn() ? QStringLiteral("ON") : QStringLiteral("OFF"));
    output->SetBkColor(m_core->outputIsOn() ? QColor(0, 255, 0) : kGrey);
    const QString remaining = ownText(9069);
    struct Countdown {
        const SoftCountdown& countdown;
        int mark, label;
    };
    for (const Countdown& c :
         {Countdown{m_core->softStart(), StartMark, StartLabel}, Countdown{m_core->softStop(), StopMark, StopLabel}}) {
        control(c.mark)->setVisible(c.countdown.running());
        control(c.label)->setVisible(c.countdown.running());
        static_cast<QLabel*>(control(c.label))
            ->setText(num::format(remaining.toUtf8().constData(), {c.countdown.secondsLeft()}));
    }

    const DirectMonitor& monitor = m_core->monitor();
    auto* state = static_cast<CStatusEdit*>(control(MonitorBox));
    state->setText(monitor.stateText());
    switch (monitor.state()) {
    case DirectMonitor::State::Monitoring:
        state->SetBkColor(QColor(0, 255, 255));
        break;
    case DirectMonitor::State::Alarm:
        state->SetBkColor(toQColor(4227327));
        break;
    case DirectMonitor::State::Error:
        state->SetBkColor(QColor(255, 0, 0));
        break;
    case DirectMonitor::State::Idle:
        state->SetBkColor(kGrey);
        break;
    }
    edit(ElapsedBox)->setText(monitor.elapsedText());
    edit(VoltReading)->setText(monitor.readings().volt);
    edit(CurrReading)->setText(monitor.readings().curr);
    bar(VoltBar)->SetValue(monitor.voltBar());
    bar(CurrBar)->SetValue(monitor.currBar());
    const QString file = monitor.fileName();
    setWindowTitle(file.isEmpty()
                       ? m_caption
                       : m_caption + QStringLiteral(" - ") + str(286) + str(283) + QStringLiteral(": ") + file);
    updateEnables();
}

void CDirectMoxDlg::updateEnables()
{
    const bool monitoring = m_core->monitoring();
    const bool outputOn = m_core->outputIsOn();
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids) {
            control(id)->setEnabled(on);
        }
    };
    auto checked = [this](int id) { return button(id)->isChecked(); };

    // The AC superposition chooses which groups may be set.
    const int mode = m_acMode->checkedId();
    enable({SetAc, AcUp, AcDown}, mode == 3);
    enable({SetFreq, FreqUp, FreqDown}, mode != 2);
    if (mode == 2 || mode == 3) {
        enable({SetWave}, mode == 3);
    }
    // Polarity and CV/CC change only while the output is off.
    enable({SetPolarity, SetCvCc}, !outputOn);
    // Options and their edits.
    enable({Phase}, checked(PhaseCheck));
    const bool square = combo(Wave)->currentIndex() == 2;
    enable({DutyCheck}, square);
    enable({Duty}, square && checked(DutyCheck));
    enable({SweepStart, SweepStop, SweepTime, SweepSpacing}, checked(SweepCheck));
    // A countdown holds its own check box and time.
    enable({SoftStartCheck}, !m_core->softStart().running());
    enable({SoftStartTime}, !m_core->softStart().running() && checked(SoftStartCheck));
    enable({SoftStopCheck}, !m_core->softStop().running());
    enable({SoftStopTime}, !m_core->softStop().running() && checked(SoftStopCheck));
    // Monitoring holds its settings and the ways of closing.
    enable({FileCheck, Interval, Start, VoltCheck, CurrCheck, MeasTimeCheck, CloseButton, CancelButton}, !monitoring);
    enable({Stop}, monitoring);
    enable({Folder}, !monitoring && checked(FileCheck));
    enable({MeasTime}, !monitoring && checked(MeasTimeCheck));
    enable({VoltReading, VoltMonMax, VoltMonMin}, checked(VoltCheck));
    enable({CurrReading, CurrMonMax, CurrMonMin}, checked(CurrCheck));
    for (const auto& [spin, editId] : m_spinOf) {
        control(spin)->setEnabled(control(editId)->isEnabled());
    }
}

void CDirectMoxDlg::relabelRange()
{
    const bool cc = m_cvcc->checkedId() == 1;
    static_cast<QGroupBox*>(control(DcGroup))->setTitle(str(cc ? 159 : 120));
    static_cast<QLabel*>(control(DcValueLabel))->setText(str(cc ? 167 : 157));
    static_cast<QGroupBox*>(control(AcGroup))->setTitle(str(cc ? 165 : 119));
    static_cast<QLabel*>(control(AcValueLabel))->setText(str(cc ? 168 : 158));
    for (int id : kDcUnits) {
        static_cast<QLabel*>(control(id))->setText(cc ? QStringLiteral("[A]") : QStringLiteral("[V]"));
    }
    for (int id : kAcUnits) {
        static_cast<QLabel*>(control(id))->setText(cc ? QStringLiteral("[App]") : QStringLiteral("[Vpp]"));
    }
}

void CDirectMoxDlg::fillCurrentResponses()
{
    QComboBox* list = combo(CurrResponse);
    const int selected = list->currentIndex() >= 0 ? list->currentIndex() : m_core->settings().m_nCurrResp;
    list->clear();
    const bool mox40 = combo(Model)->itemText(m_shownModel) == QLatin1String("MOX40-10");
    list->addItem((mox40 ? QStringLiteral("70") : QStringLiteral("35")) + str(388));
    list->addItem(QStringLiteral("100") + str(388));
    list->addItem(QStringLiteral("350") + str(388));
    list->addItem(QStringLiteral("1ms"));
    list->setCurrentIndex(selected);
}

QString CDirectMoxDlg::waveName(int wave) const
{
    switch (wave) {
    case 0:
        return str(400);
    case 1:
        return str(299);
    case 2:
        return str(319);
    default:
        break;
    }
    const int slot = WaveNames::userSlotOf(wave);
    return slot ? m_context.userWaveNames[std::size_t(slot - 1)] : QString();
}

// ---- Handlers.

template <typename Command> void CDirectMoxDlg::run(Command&& command)
{
    if (!exchangeFromControls()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    command();
    QApplication::restoreOverrideCursor();
    exchangeToControls();
}

void CDirectMoxDlg::setPoint(Group group)
{
    run([this, group] { m_core->setPoint(group); });
}

void CDirectMoxDlg::OnStep(Group group, bool up)
{
    if (!exchangeFromControls()) {
        return;
    }
    m_core->step(group, up);
    exchangeToControls();
    setPoint(group);
}

void CDirectMoxDlg::OnSetPolarity()
{
    run([this] { m_core->setPolarity(); });
}

void CDirectMoxDlg::OnSetCvCc()
{
    run([this] { m_core->setCvCc(); });
}

void CDirectMoxDlg::OnSetAcState()
{
    run([this] { m_core->setAcState(); });
}

void CDirectMoxDlg::OnSetResponse()
{
    run([this] { m_core->setResponse(); });
}

void CDirectMoxDlg::OnSetWaveform()
{
    run([this] { m_core->setWaveform(); });
}

void CDirectMoxDlg::OnSetMeasurement()
{
    run([this] { m_core->setMeasurement(); });
}

void CDirectMoxDlg::OnAlarmClear()
{
    run([this] { m_core->clearAlarm(); });
}

void CDirectMoxDlg::OnOutputOn()
{
    run([this] { m_core->outputOn(); });
}

void CDirectMoxDlg::OnOutputOff()
{
    run([this] { m_core->outputOff(); });
}

void CDirectMoxDlg::OnMonitorStart()
{
    run([this] {
        if (m_core->startMonitoring()) {
            button(Stop)->setFocus();
        }
    });
}

void CDirectMoxDlg::OnMonitorStop()
{
    run([this] {
        m_core->stopMonitoring();
        button(Start)->setFocus();
    });
}

void CDirectMoxDlg::OnModelChange()
{
    const int before = m_shownModel;
    exchangeFromControls();
    m_shownModel = combo(Model)->currentIndex();
    if (m_shownModel != before) {
        fillCurrentResponses();
    }
}

void CDirectMoxDlg::OnWaveformChange()
{
    if (!exchangeFromControls()) {
        return;
    }
    edit(WaveName)->setText(waveName(m_core->settings().nBank));
    updateEnables();
}

void CDirectMoxDlg::OnFolder()
{
    if (!exchangeFromControls()) {
        return;
    }
    MoxDirectSettings& s = m_core->settings();
    DirectFolderChoice choice;
    choice.folder = m_core->monitorFolder();
    choice.timeUnit = s.monitor.PassTimeMon;
    choice.columns = {s.monitor.columns[0], s.monitor.columns[1], s.monitor.columns[2], 3};
    if (!runFolderDialog(choice)) {
        return;
    }
    m_core->setMonitorFolder(choice.folder);
    s.monitor.PassTimeMon = choice.timeUnit;
    s.monitor.columns = {choice.columns[0], choice.columns[1], choice.columns[2]};
}

void CDirectMoxDlg::monitorCheck(int id)
{
    if (m_core->monitoring()) {
        exchangeToControls();
        return;
    }
    if (!button(VoltCheck)->isChecked() && !button(CurrCheck)->isChecked()) {
        button(id)->setChecked(true); // one quantity is always measured
    }
    updateEnables();
}

void CDirectMoxDlg::rangeEditLeft(int id)
{
    MoxDirectSettings& s = m_core->settings();
    // The member an edit holds, the member of its other end (none for a
    // step), its bar, and whether that bar places its value again (the
    // monitor bars always; a set-point bar once it holds a value).
    struct Target {
        int id;
        double* member;
        const double* other;
        bool maximum;
        int barId;
        bool reapply;
    };
    const Target targets[] = {
        {DcMax, &s.dc.maximum, &s.dc.minimum, true, DcBar, s.dc.hasBarValue()},
        {DcMin, &s.dc.minimum, &s.dc.maximum, false, DcBar, s.dc.hasBarValue()},
        {AcMax, &s.ac.maximum, &s.ac.minimum, true, AcBar, s.ac.hasBarValue()},
        {AcMin, &s.ac.minimum, &s.ac.maximum, false, AcBar, s.ac.hasBarValue()},
        {FreqMax, &s.frequency.maximum, &s.frequency.minimum, true, FreqBar, s.frequency.hasBarValue()},
        {FreqMin, &s.frequency.minimum, &s.frequency.maximum, false, FreqBar, s.frequency.hasBarValue()},
        {VoltMonMax, &s.m_dVoltMonMax, &s.m_dVoltMonMin, true, VoltBar, true},
        {VoltMonMin, &s.m_dVoltMonMin, &s.m_dVoltMonMax, false, VoltBar, true},
        {CurrMonMax, &s.m_dCurrMonMax, &s.m_dCurrMonMin, true, CurrBar, true},
        {CurrMonMin, &s.m_dCurrMonMin, &s.m_dCurrMonMax, false, CurrBar, true},
        {DcStep, &s.dc.step, nullptr, false, 0, false},
        {AcStep, &s.ac.step, nullptr, false, 0, false},
        {FreqStep, &s.frequency.step, nullptr, false, 0, false},
    };
    for (const Target& t : targets) {
        if (t.id != id) {
            continue;
        }
        const double previous = *t.member;
        double value = 0;
        if (!DialogExchange::readReal(edit(id), value)) {
            return;
        }
        const bool accepted = !t.other ? value > 0.0 : t.maximum ? value > *t.other : value < *t.other;
        if (!accepted) {
            Notifier::instance().warning(str(t.other ? 331 : 365));
            DialogExchange::writeReal(edit(id), previous);
            return;
        }
        *t.member = value;
        if (t.barId && t.maximum) {
            bar(t.barId)->SetMax(value, t.reapply ? 1 : 0);
        } else if (t.barId) {
            bar(t.barId)->SetMin(value, t.reapply ? 1 : 0);
        }
        showState();
        return;
    }
}

bool CDirectMoxDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) {
        return OkButtonDialog::eventFilter(watched, event);
    }
    int id = 0;
    for (const auto& [key, widget] : m_controls) {
        if (widget == field) {
            id = key;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (id == DcValue || id == AcValue || id == FreqValue)) {
            if (id == DcValue) {
                OnSetDcValue();
            } else if (id == AcValue) {
                OnSetAcValue();
            } else {
                OnSetFrequency();
            }
            return true; // sent; the dialog does not close
        }
    } else if (event->type() == QEvent::FocusOut && id != DcValue && id != AcValue && id != FreqValue) {
        rangeEditLeft(id);
    }
    return OkButtonDialog::eventFilter(watched, event);
}

// ---- Closing.

bool CDirectMoxDlg::askOutputStillOn()
{
    if (!m_core->outputIsOn()) {
        return true;
    }
    return Notifier::instance().show(directtext::outputStillOn(), MessageIcon::Warning, MessageButtons::YesNo,
                                     MessageAnswer::No) == MessageAnswer::Yes;
}

void CDirectMoxDlg::okRequested(bool okHasFocus)
{
    if (!exchangeFromControls() || !okHasFocus || m_core->monitoring()) {
        return;
    }
    if (!askOutputStillOn()) {
        return;
    }
    m_core->settings().write(*m_context.profile, MoxDirectSettings::closingKeys());
    accept();
}

bool CDirectMoxDlg::userMayClose()
{
    return !m_core->monitoring() && askOutputStillOn();
}

void CDirectMoxDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (userMayClose()) {
            reject();
        }
        return;
    }
    OkButtonDialog::keyPressEvent(event);
}

void CDirectMoxDlg::closeEvent(QCloseEvent* event)
{
    if (!userMayClose()) {
        event->ignore();
        return;
    }
    OkButtonDialog::closeEvent(event);
}

} // namespace ivra
