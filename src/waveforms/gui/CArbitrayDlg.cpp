/*
 * A dialog that edits one waveform at a time. The kind is a square, triangle, trapezoid, peak clip
 * or edited samples. Parameters live in member fields, and UpdateData copies them to the controls
 * or reads and checks them back. Generate runs WaveGenerator under the first generation's rules,
 * writes the rounded parameters back and draws the points. Choosing a kind resets its parameters
 * and regenerates. m_bModified, m_strFileName and m_nLastKind decide when a reset or close must
 * ask first. Files are read and written in the Unnamed layout, text is imported through a
 * converter, and the instrument's slots are reached through the context's slots factory.
 */
#include "waveforms/gui/CArbitrayDlg.h"

#include "charts/gui/CPicCtl3.h"
#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/FileFilter.h"
#include "controls/UpDownButtons.h"
#include "controls/WaitCursor.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveGenerator.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CConvertDlg.h"
#include "waveforms/gui/WaveDialogParts.h"
#include "waveforms/gui/WaveGraphFeed.h"
#include "waveforms/gui/WaveTableView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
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

// These texts are keyed under dialog 173 by control number.
QString ownText(int control)
{
    return str(StringTable::dialogKey(173, control));
}

// These keys are read through ownText. The constants from kDutyLabel down are program text
// numbers, read directly with str.
constexpr int kSlotLabel = 9001;
constexpr int kNameLabel = 9002;
constexpr int kDuty2Name = 9003;
constexpr int kDuty3Name = 9004;
constexpr int kIncrease = 9005;
constexpr int kDecrease = 9006;
constexpr int kPointsName = 9007;
constexpr int kSelectAll = 9008;
constexpr int kCrestTip = 9009;
constexpr int kSquareTip = 9010;
constexpr int kDutyTip = 9011;
constexpr int kDutyLabel = 405;  // "デューティー比"
constexpr int kCrestLabel = 406; // "クレストファクタ"
constexpr int kSineTitle = 400;  // "正弦波"
constexpr int kAvoidSine = 411;  // "正弦波というファイル名は、避けてください。"
constexpr int kUntitled = 317;   // "無題"

// The radios in the kinds' order, with their control numbers.
constexpr int kRadioTexts[5] = {1110, 1111, 1112, 1141, 1138};

// The profile key under which the window placement is saved and restored.
const QString kWindowWord = QStringLiteral("ArbDlg");

void warn(const QString& message)
{
    Notifier::instance().warning(message);
}

// The layout used for reading, for formatting the slot copy and by the base editor.
constexpr ArbWaveFile::Layout kLayout = ArbWaveFile::Layout::Unnamed;

} // namespace

CArbitrayDlg::CArbitrayDlg(ArbEditorContext context, QWidget* parent)
    : WaveEditorDlg(std::move(context), kLayout, ArbWaveKind::Square, parent)
{
    // The controls must exist before OnInitDialog, the graph setup and the first cell selection
    // use them.
    build();
    OnInitDialog();
    prepareGraph();
    m_graph->SetupChart();
    m_pointView->setCurrentIndex(m_points->index(0, PointTableModel::SampleColumn));
    // The placement is restored only when bPos is 1 and a profile is present.
    if (m_context.bPos == 1 && m_context.profile != nullptr) {
        RestorePlacement(*m_context.profile, kWindowWord);
    }
    // Every showing begins with a square of duty 50.
    UpdateData(false);
    // The line above copies the member values into the controls first. OnKindRadio reads them back
    // and stops if a reading fails; otherwise it sets duty 50 and generates.
    OnKindRadio(ArbWaveKind::Square);
}

CArbitrayDlg::~CArbitrayDlg()
{
    saveSettings();
}

void CArbitrayDlg::saveSettings()
{
    // The flag makes the placement save once, however often saveSettings is called before the
    // destructor.
    if (!m_placementSaved && m_context.profile != nullptr) {
        m_placementSaved = true;
        SavePlacement(*m_context.profile, kWindowWord);
    }
}

void CArbitrayDlg::build()
{
    setWindowTitle(str(wavetext::EditorCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QGridLayout(this);

    m_graph = new CPicCtl3(this);
    m_graph->setObjectName(QStringLiteral("graph1075"));
    m_graph->setMinimumSize(360, 260);
    m_graph->installEventFilter(this);
    layout->addWidget(m_graph, 0, 0, 1, 2);

    m_pointView = new WaveTableView(this);
    m_pointView->setModel(m_points);
    m_pointView->setAccessibleName(ownText(kPointsName));
    m_pointView->setCornerName(ownText(kSelectAll));
    // One column of samples: the percent and phase columns are not shown here.
    m_pointView->setColumnHidden(PointTableModel::PercentColumn, true);
    m_pointView->setColumnHidden(PointTableModel::PhaseColumn, true);
    m_pointView->setColumnWidth(PointTableModel::SampleColumn, 58);
    m_pointView->fitWidthToColumns();
    connectPointKeys();
    // A sample edited in the table redraws the graph through Generate and marks the waveform
    // changed.
    connect(m_points, &PointTableModel::samplesEdited, this, [this] {
        Generate();
        m_bModified = 1;
    });
    layout->addWidget(m_pointView, 0, 2, 3, 1);

    // The kinds and their parameters.
    auto* kinds = new QGroupBox(ownText(1149), this);
    auto* k = new QVBoxLayout(kinds);
    auto* radios = new QHBoxLayout;
    m_kinds = new QButtonGroup(this);
    // The button ids 0 to 4 are the kind numbers, so m_kinds->button(kind) finds a kind's radio.
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(ownText(kRadioTexts[i]), kinds);
        m_kinds->addButton(radio, i);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    ButtonHandler::onChosen(m_kinds, this, [this](int kind) { OnKindRadio(kind); });
    k->addLayout(radios);

    const auto edit = [kinds](const char* name, double lo, double hi) {
        auto* e = new CEditTips(kinds);
        e->setObjectName(QString::fromLatin1(name));
        e->SetRange(lo, hi);
        e->CreateTip();
        e->setMaximumWidth(60);
        return e;
    };
    // The step handler receives the signed step, which stepDuty and stepCrest apply.
    const auto spin = [kinds](QLineEdit* e, std::function<void(int)> handler) {
        auto* s = new UpDownButtons(e, 0, 0, ownText(kIncrease), ownText(kDecrease), kinds);
        s->setStepHandler(std::move(handler));
        return s;
    };
    m_duty1 = edit("edit1172", WaveGenerator::DutyMin, WaveGenerator::DutyMax);
    m_duty2 = edit("edit1173", WaveGenerator::DutyMin, WaveGenerator::DutyMax);
    m_duty2->setAccessibleName(ownText(kDuty2Name));
    // The third share is read-only because the generation computes it as 100 - d1 - d2.
    m_duty3 = new QLineEdit(kinds);
    m_duty3->setObjectName(QStringLiteral("edit1176"));
    m_duty3->setReadOnly(true);
    m_duty3->setMaximumWidth(60);
    m_duty3->setAccessibleName(ownText(kDuty3Name));
    m_crest = edit("edit1142", WaveGenerator::CrestMin, WaveGenerator::CrestMax);
    m_crest->SetTipText(ownText(kCrestTip));
    m_duty2->SetTipText(ownText(kDutyTip));
    m_duty1Spin = spin(m_duty1, [this](int d) { stepDuty(true, d); });
    m_duty2Spin = spin(m_duty2, [this](int d) { stepDuty(false, d); });
    m_crestSpin = spin(m_crest, [this](int d) { stepCrest(d); });
    m_paramLabel = labelFor(m_duty1, str(kDutyLabel), kinds);
    auto* colon1 = new QLabel(QStringLiteral(":"), kinds);
    auto* colon2 = new QLabel(QStringLiteral(":"), kinds);
    // These controls are shown, hidden and enabled together by EnableKindControls.
    m_dutyControls = {m_duty1, m_duty1Spin, colon1, m_duty2, m_duty2Spin, colon2, m_duty3};
    auto* params = new QHBoxLayout;
    params->addWidget(m_paramLabel);
    for (QWidget* w : m_dutyControls) {
        params->addWidget(w);
    }
    params->addWidget(m_crest);
    params->addWidget(m_crestSpin);
    params->addStretch(1);
    k->addLayout(params);
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(m_duty1), static_cast<QLineEdit*>(m_duty2), static_cast<QLineEdit*>(m_crest)}) {
        // Return in any parameter edit generates, as the update button does.
        connect(e, &QLineEdit::returnPressed, this, &CArbitrayDlg::Generate);
    }
    layout->addWidget(kinds, 1, 0, 1, 2);

    // Files, slot and closing.
    auto* files = new QHBoxLayout;
    m_update = new QPushButton(ownText(1174), this);
    m_open = new QPushButton(ownText(1067), this);
    m_save = new QPushButton(ownText(1147), this);
    m_import = new QPushButton(ownText(1015), this);
    m_slotCombo = new QComboBox(this);
    for (int n = 1; n <= 16; ++n) {
        m_slotCombo->addItem(num::sprintf("%d", n));
    }
    m_nameEdit = new QLineEdit(this);
    m_write = new QPushButton(ownText(1148), this);
    m_read = new QPushButton(ownText(1068), this);
    m_close = new QPushButton(ownText(2), this);
    for (QPushButton* b : {m_update, m_open, m_save, m_import, m_write, m_read, m_close}) {
        // No button takes Return for itself, so Return reaches the default update button.
        b->setAutoDefault(false);
        files->addWidget(b);
    }
    m_update->setDefault(true);
    // The buttons hold positions 0 to 6. Inserting at 4 to 7 puts the slot and name fields between
    // the import and write buttons.
    files->insertWidget(4, labelFor(m_slotCombo, ownText(kSlotLabel), this));
    files->insertWidget(5, m_slotCombo);
    files->insertWidget(6, labelFor(m_nameEdit, ownText(kNameLabel), this));
    files->insertWidget(7, m_nameEdit, 1);
    connect(m_update, &QPushButton::clicked, this, &CArbitrayDlg::Generate);
    connect(m_open, &QPushButton::clicked, this, &CArbitrayDlg::OnOpen);
    connect(m_save, &QPushButton::clicked, this, &CArbitrayDlg::OnSave);
    connect(m_import, &QPushButton::clicked, this, &CArbitrayDlg::OnImportText);
    connect(m_write, &QPushButton::clicked, this, &CArbitrayDlg::OnWriteSlot);
    connect(m_read, &QPushButton::clicked, this, &CArbitrayDlg::OnReadSlot);
    connect(m_close, &QPushButton::clicked, this, &CArbitrayDlg::reject);
    setCancelButton(m_close);
    // Without a slots factory the dialog can still edit files but cannot reach the instrument.
    m_write->setEnabled(static_cast<bool>(m_context.slots));
    m_read->setEnabled(static_cast<bool>(m_context.slots));
    layout->addLayout(files, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(0, 1);
}

QRadioButton* CArbitrayDlg::kindRadio(int kind) const
{
    return qobject_cast<QRadioButton*>(m_kinds->button(kind));
}

ArbWaveRecord CArbitrayDlg::record() const
{
    ArbWaveRecord r;
    r.kind = m_nKind;
    // duty1 fills both the square's and the triangle's duty, so the generator finds it under
    // whichever field the kind reads.
    r.squareDuty = m_dDuty1;
    r.triangleDuty = m_dDuty1;
    r.d1 = m_dDuty1;
    r.d2 = m_dDuty2;
    r.d3 = m_dDuty3;
    r.crest = m_dCrest;
    r.name = m_strName;
    r.samples = m_points->points();
    return r;
}

// With false, the member values go to the controls. With true, all four edits are read into locals
// first, so a failed check leaves every member unchanged.
bool CArbitrayDlg::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        setRadio();
        DialogExchange::writeReal(m_duty1, m_dDuty1);
        DialogExchange::writeReal(m_duty2, m_dDuty2);
        DialogExchange::writeReal(m_duty3, m_dDuty3);
        DialogExchange::writeReal(m_crest, m_dCrest);
        m_slotCombo->setCurrentIndex(m_nSlot);
        // The name is set only when it differs, so text already in the edit is not replaced by the
        // same text.
        if (m_nameEdit->text() != m_strName) {
            m_nameEdit->setText(m_strName);
        }
        return true;
    }
    double d1 = 0.0;
    double d2 = 0.0;
    double d3 = 0.0;
    double crest = 0.0;
    constexpr double lo = WaveGenerator::DutyMin;
    constexpr double hi = WaveGenerator::DutyMax;
    if (!DialogExchange::readReal(m_duty1, d1, lo, hi) || !DialogExchange::readReal(m_duty2, d2, lo, hi) ||
        !DialogExchange::readReal(m_duty3, d3, lo, hi) ||
        !DialogExchange::readReal(m_crest, crest, WaveGenerator::CrestMin, WaveGenerator::CrestMax)) {
        return false;
    }
    m_dDuty1 = d1;
    m_dDuty2 = d2;
    m_dDuty3 = d3;
    m_dCrest = crest;
    // currentIndex is -1 when nothing is chosen, and that counts as slot index 0.
    m_nSlot = std::max(0, m_slotCombo->currentIndex());
    m_strName = m_nameEdit->text();
    return true;
}

void CArbitrayDlg::setRadio()
{
    const ControlRefresh refresh(this);
    if (QAbstractButton* b = m_kinds->button(m_nKind)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = m_kinds->checkedButton()) {
        // A kind without a radio checks none.
        m_kinds->setExclusive(false);
        checked->setChecked(false);
        m_kinds->setExclusive(true);
    }
}

bool CArbitrayDlg::Generate()
{
    if (!UpdateData(true)) {
        return false;
    }
    ArbWaveRecord r = record();
    WaveGenerator::Result made;
    {
        // The wait cursor covers only the generation, so it is gone before any warning appears.
        const WaitCursor wait;
        made = WaveGenerator::generate(r, WaveGenerator::Rules::FirstGeneration);
    }
    if (!made.ok) {
        warn(made.message);
        return false;
    }
    // The parameters as the generation rounded them.
    switch (m_nKind) {
    case ArbWaveKind::Square:
    case ArbWaveKind::Triangle:
        m_dDuty1 = m_nKind == ArbWaveKind::Square ? r.squareDuty : r.triangleDuty;
        // The first generation rounds duty1 to one decimal. For example, 33.33 becomes 33.3, and
        // duty2 then shows 100 - 33.3 through "%.1f", which is 66.7.
        m_dDuty2 = num::roundThrough(100 - m_dDuty1, "%.1f");
        break;
    case ArbWaveKind::Trapezoid:
        m_dDuty1 = r.d1;
        m_dDuty2 = r.d2;
        m_dDuty3 = r.d3;
        break;
    case ArbWaveKind::PeakClip:
        m_dCrest = r.crest;
        break;
    default:
        break;
    }
    UpdateData(false);
    // A kind that makes no points leaves the graph and m_nLastKind as they were.
    if (made.hasPoints) {
        showPoints(made.points);
        // m_nLastKind is the kind a refused reset falls back to.
        m_nLastKind = m_nKind;
    }
    return true;
}

void CArbitrayDlg::OnKindRadio(int kind)
{
    // Going to the edited kind keeps the table's samples, so only a loaded file makes it ask. Any
    // other kind also asks when the samples were modified.
    const bool ask =
        kind == ArbWaveKind::Edited ? !m_strFileName.isEmpty() : !m_strFileName.isEmpty() || m_bModified != 0;
    if (ask) {
        if (!Notifier::instance().askYesNo(str(wavetext::ResetQuestion))) {
            // On No, the previous kind is restored, and UpdateData(false) checks its radio again.
            m_nKind = m_nLastKind;
            UpdateData(false);
            return;
        }
        if (kind != ArbWaveKind::Edited) {
            // Modified is kept when going to the edited kind, because the edited samples stay.
            m_bModified = 0;
        }
        m_strFileName.clear();
        setCaption();
    }
    if (!UpdateData(true)) {
        // Invalid parameters keep the current kind and put its radio back.
        setRadio();
        return;
    }
    m_nKind = kind;
    switch (kind) {
    case ArbWaveKind::Square:
    case ArbWaveKind::Triangle:
        m_dDuty1 = 50.0;
        m_dDuty2 = 50.0;
        m_dDuty3 = 0.0;
        m_duty1->SetTipText(ownText(kind == ArbWaveKind::Square ? kSquareTip : kDutyTip));
        break;
    case ArbWaveKind::Trapezoid:
        m_dDuty1 = 33.3;
        m_dDuty2 = 33.4;
        // The three shares add up to 100: 33.3 + 33.4 + 33.3.
        m_dDuty3 = 33.3;
        m_duty1->SetTipText(ownText(kDutyTip));
        break;
    case ArbWaveKind::PeakClip:
        m_dCrest = 1.41;
        break;
    default:
        break;
    }
    EnableKindControls();
    UpdateData(false);
    // The edited kind is not regenerated, so the table's samples are kept.
    if (kind != ArbWaveKind::Edited) {
        Generate();
    }
}

void CArbitrayDlg::EnableKindControls()
{
    const bool clip = m_nKind == ArbWaveKind::PeakClip;
    m_paramLabel->setText(str(clip ? kCrestLabel : kDutyLabel));
    m_paramLabel->setBuddy(clip ? static_cast<QWidget*>(m_crest) : m_duty1);
    for (QWidget* w : m_dutyControls) {
        w->setVisible(!clip);
        // All duty controls are disabled first; the switch below enables the ones the kind uses.
        w->setEnabled(false);
    }
    m_crest->setVisible(clip);
    m_crestSpin->setVisible(clip);
    // duty2 is made writable on every call, so the trapezoid can edit it after a square or
    // triangle made it read-only.
    m_duty2->setReadOnly(false);
    switch (m_nKind) {
    case ArbWaveKind::Square:
    case ArbWaveKind::Triangle:
        for (QWidget* w :
             {static_cast<QWidget*>(m_duty1), static_cast<QWidget*>(m_duty1Spin), static_cast<QWidget*>(m_duty2)}) {
            w->setEnabled(true);
        }
        // For a square or triangle, duty2 only shows 100 - duty1. Its spin stays disabled.
        m_duty2->setReadOnly(true);
        break;
    case ArbWaveKind::Trapezoid:
        for (QWidget* w : m_dutyControls) {
            w->setEnabled(true);
        }
        break;
    default:
        break;
    }
    // Importing text and editing samples are allowed only for the edited kind.
    m_import->setEnabled(m_nKind == ArbWaveKind::Edited);
    m_points->setEditable(m_nKind == ArbWaveKind::Edited);
}

void CArbitrayDlg::stepDuty(bool first, int delta)
{
    if (!UpdateData(true)) {
        return;
    }
    double& value = first ? m_dDuty1 : m_dDuty2;
    const int lowest = first && m_nKind == ArbWaveKind::Square ? 1 : 0;
    const int highest = first && m_nKind == ArbWaveKind::Square ? 99 : 100;
    // The value is truncated before stepping, so 33.3 stepped by +1 gives 34. A step outside the
    // kind's range is ignored. No generation follows, so duty2 is not updated until Generate.
    const int v = static_cast<int>(value) + delta;
    if (v >= lowest && v <= highest) {
        value = v;
        UpdateData(false);
    }
}

void CArbitrayDlg::stepCrest(int delta)
{
    if (!UpdateData(true)) {
        return;
    }
    // stepCrestFactor reports whether it changed the value; only then are the controls rewritten.
    if (stepCrestFactor(m_dCrest, delta)) {
        UpdateData(false);
    }
}

// ----- Files ----------------------------------------------------------------

bool CArbitrayDlg::ReadWaveFile(const QString& path)
{
    // The path is recorded even when the read fails.
    m_strPath = path;
    const ArbWaveFile::ReadResult read = ArbWaveFile::read(path, kLayout);
    if (!read.ok) {
        ArbWaveFile::report(read);
        return false;
    }
    const ArbWaveRecord& r = read.record;
    m_nKind = r.kind;
    // For the kinds below the trapezoid (square and triangle), duty2 here is 100 - duty1 without
    // the rounding Generate applies.
    if (r.kind < ArbWaveKind::Trapezoid) {
        m_dDuty1 = r.kind == ArbWaveKind::Triangle ? r.triangleDuty : r.squareDuty;
        m_dDuty2 = 100 - m_dDuty1;
    } else if (r.kind == ArbWaveKind::Trapezoid) {
        m_dDuty1 = r.d1;
        m_dDuty2 = r.d2;
        m_dDuty3 = r.d3;
    } else if (r.kind == ArbWaveKind::PeakClip) {
        m_dCrest = r.crest;
    } else if (r.kind == ArbWaveKind::Edited) {
        // Only the edited kind takes samples from the file. A kind outside these branches keeps
        // the current parameters.
        m_points->setPoints(r.samples);
    }
    return true;
}

bool CArbitrayDlg::acceptSavePath(const QString& path)
{
    // The name is compared without its extension, so "<sine title>.arb" is refused, and so is any
    // other extension.
    if (QFileInfo(path).completeBaseName() == str(kSineTitle)) {
        warn(str(kAvoidSine));
        return false;
    }
    return true;
}

bool CArbitrayDlg::askSaveChanges()
{
    const MessageAnswer a = askSaveChangesAnswer();
    // True means the caller may go on. This happens on No, or on Yes when the save succeeds. Any
    // other answer, or a failed save, stops the caller.
    return a == MessageAnswer::No || (a == MessageAnswer::Yes && SaveAs(m_strPath));
}

void CArbitrayDlg::OnOpen()
{
    // The question is asked only when something was modified. Declining it, or a failed save,
    // stops the open.
    if (m_bModified != 0 && !askSaveChanges()) {
        return;
    }
    const QString path = askOpenPath(m_context.waveFolder, qtFileFilter(str(wavetext::WaveFileFilter)));
    if (path.isEmpty() || !ReadWaveFile(path)) {
        return;
    }
    m_bModified = 0;
    showReadFile(path);
}

void CArbitrayDlg::OnSave()
{
    // Generating first stores the rounded parameters in the members. A refused generation saves
    // nothing.
    if (!Generate()) {
        return;
    }
    // A waveform without a file name proposes the wave folder with "*.arb"; otherwise the last
    // path is proposed.
    const QString proposed =
        m_strFileName.isEmpty() ? Folders::join(m_context.waveFolder, QStringLiteral("*.arb")) : m_strPath;
    if (SaveAs(proposed)) {
        setCaption();
    }
}

void CArbitrayDlg::OnImportText()
{
    // Importing works only in the edited kind, and only while all parameter controls read validly.
    if (m_nKind != ArbWaveKind::Edited || !UpdateData(true)) {
        return;
    }
    const QString path = askImportPath();
    if (path.isEmpty()) {
        return;
    }
    // A converter for this import alone, from line 1, column 1.
    CConvertDlg converter(m_context.profile, m_context.bPos, nullptr);
    if (!importThrough(converter, path, 1, 1)) {
        return;
    }
    // The imported samples count as a new, unsaved waveform named with the untitled text.
    m_strFileName = str(kUntitled) + QStringLiteral(".arb");
    m_bModified = 1;
}

// ----- Slots ----------------------------------------------------------------

void CArbitrayDlg::OnWriteSlot()
{
    if (!m_context.slots || !UpdateData(true)) {
        return;
    }
    UserWaveSlots slots = m_context.slots();
    UserWaveSlots::SlotWrite w;
    // Combo index 0..15 is slot 1..16.
    w.slot = m_nSlot + 1;
    if (!slots.askWrite(w.slot)) {
        return;
    }
    w.samples = points();
    w.blockForm = true; // this editor writes the block on every link
    w.name = m_strName;
    // The copy holds the waveform in this editor's layout: line 1 alone for
    // the kinds made from parameters.
    QString problem;
    // An empty result means formatting refused the record, and problem holds the reason shown.
    w.copyLines = ArbWaveFile::format(record(), separator(), &problem, ArbWaveFile::ShapeKind::AsEdited, kLayout);
    if (w.copyLines.isEmpty()) {
        warn(problem);
        return;
    }
    // The title is made from the current time, which the view's writingDate later reads back.
    w.title = UserWaveSlots::timeTitle(Clock::instance().now());
    slots.writeSlot(w, nullptr);
}

void CArbitrayDlg::OnReadSlot()
{
    if (!m_context.slots || !UpdateData(true)) {
        return;
    }
    // No question and the block form; the kind, name and file stay.
    const std::optional<UserWaveSlots::ReadBack> back = m_context.slots().readSlot(m_nSlot + 1, nullptr, false, true);
    // Nothing is shown when the read gives no points.
    if (back) {
        showPoints(back->points);
    }
}

// ----- Dialog ---------------------------------------------------------------

bool CArbitrayDlg::mayClose()
{
    // Closing goes ahead only when askSaveChanges allows it, the same as opening another file.
    return askSaveChanges();
}

} // namespace ivra
