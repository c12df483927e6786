/*
 * Builds and runs the waveform editor dialog: eight kind radios, a harmonic table, duty and crest
 * edits with up/down pairs, a graph, a name edit, a two-file synthesis group, a point table and a
 * slot transfer group. The member fields are the state. UpdateData(true) checks the controls and
 * copies them into the fields, UpdateData(false) writes the fields back, and almost every handler
 * starts with the first and gives up when it fails. A change of kind goes through OnKindRadio,
 * which sets m_nKind, enables that kind's controls through EnableKindControls and makes points for
 * showPoints. Files come in through load(), which reads and regenerates; synthesis joins two such
 * loads, and OnTransfer writes or reads a user slot. The constructor runs build() and then
 * initialise(), which fills the fields from the profile; the destructor saves them back once.
 */
#include "waveforms/gui/CArbitrayDlg1.h"

#include "charts/gui/CPicCtl3.h"
#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/ComboEditName.h"
#include "controls/DialogExchange.h"
#include "controls/FileFilter.h"
#include "controls/WaitCursor.h"
#include "document/WaveNames.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/HarmonicTableModel.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveGenerator.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CConvertDlg.h"
#include "waveforms/gui/SlotProgress.h"
#include "waveforms/gui/WaveDialogParts.h"
#include "waveforms/gui/WaveGraphFeed.h"
#include "waveforms/gui/WaveTableView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace ivra {

namespace {

// Texts of the dialog: the controls' own under their control numbers, the
// others from 9001 on.
QString text(int control)
{
    return str(StringTable::dialogKey(218, control));
}

// Text keys for things that have no control number of their own: accessible names, tips, menu
// items and the two synthesis operations.
constexpr int kPlus = 9001;
constexpr int kMinus = 9002;
constexpr int kCopyItem = 9003;
constexpr int kPasteItem = 9004;
constexpr int kFillItem = 9005;
constexpr int kCrestTip = 9006;
constexpr int kDutyTip = 9007;
constexpr int kPointsName = 9008;
constexpr int kHarmonicsName = 9009;
constexpr int kIncrease = 9010;
constexpr int kDecrease = 9011;
constexpr int kD2Name = 9012;
constexpr int kD3Name = 9013;
constexpr int kFile1Name = 9014;
constexpr int kFile2Name = 9015;
constexpr int kPick1Name = 9016;
constexpr int kPick2Name = 9017;
constexpr int kOperationName = 9018;
constexpr int kStartRowName = 9019;
constexpr int kStartColumnName = 9020;
constexpr int kSelectAll = 9021;

// Profile section of the graph settings and key of the window placement, shared by initialise()
// and saveSettings().
const QString kGraphSection = QStringLiteral("Graph2");
const QString kWindowWord = QStringLiteral("ArbDlg");

void warn(const QString& message)
{
    Notifier::instance().warning(message);
}

// The range set here belongs to the edit itself, and the tip is created empty; build code fills in
// the tip text later through SetTipText.
CEditTips* numberEdit(QWidget* parent, const char* objectName, double minimum, double maximum)
{
    auto* edit = new CEditTips(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->SetRange(minimum, maximum);
    edit->CreateTip();
    edit->setMaximumWidth(56);
    return edit;
}

} // namespace

// Radio ids for the kinds that have a radio. Any other kind gives -1, and setRadio turns that into
// "no radio checked".
int CArbitrayDlg1::radioOfKind(int kind)
{
    switch (kind) {
    case ArbWaveKind::Square:
        return SquareRadio;
    case ArbWaveKind::Triangle:
        return TriangleRadio;
    case ArbWaveKind::Trapezoid:
        return TrapezoidRadio;
    case ArbWaveKind::PeakClip:
        return PeakClipRadio;
    case ArbWaveKind::Edited:
        return EditedRadio;
    case ArbWaveKind::Harmonics:
        return HarmonicsRadio;
    case ArbWaveKind::DefaultShape:
        return DefaultRadio;
    case ArbWaveKind::TextImport:
        return ImportRadio;
    default:
        return -1;
    }
}

// The harmonic model must exist before build(), because buildKindGroup hands it to its view.
// initialise() must follow build(), because it writes into the controls.
CArbitrayDlg1::CArbitrayDlg1(ArbEditorContext context, QWidget* parent)
    : WaveEditorDlg(std::move(context), ArbWaveFile::Layout::Named, ArbWaveKind::Harmonics, parent)
{
    m_harmonics = new HarmonicTableModel(this);
    build();
    initialise();
}

// saveSettings() writes only on its first call. m_pConvert is created without a parent in
// initialise(), so no widget owns it and it is deleted here.
CArbitrayDlg1::~CArbitrayDlg1()
{
    saveSettings();
    delete m_pConvert;
}

// ----- Building -------------------------------------------------------------

void CArbitrayDlg1::build()
{
    setWindowTitle(str(wavetext::EditorCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Three columns: files and kinds on the left, the graph in the middle, points and transfer on
    // the right. Column 1 takes the extra width, and a bottom row across all three holds the
    // hidden progress bar and the close button.
    auto* layout = new QGridLayout(this);

    auto* fileGroup = new QGroupBox(text(1053), this);
    auto* fileRow = new QHBoxLayout(fileGroup);
    m_openButton = new QPushButton(text(1067), fileGroup);
    m_saveButton = new QPushButton(text(1147), fileGroup);
    for (QPushButton* b : {m_openButton, m_saveButton}) {
        // Without auto-default, Return in a parameter edit does not click a button. The edits use
        // Return to call Generate instead.
        b->setAutoDefault(false);
        fileRow->addWidget(b);
    }
    connect(m_openButton, &QPushButton::clicked, this, &CArbitrayDlg1::OnOpen);
    connect(m_saveButton, &QPushButton::clicked, this, &CArbitrayDlg1::OnSave);

    auto* left = new QVBoxLayout;
    left->addWidget(fileGroup);
    left->addWidget(buildKindGroup(), 1);
    layout->addLayout(left, 0, 0);
    layout->addWidget(buildCentre(), 0, 1);
    layout->addWidget(buildRight(), 0, 2);
    layout->setColumnStretch(1, 1);

    auto* bottom = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setVisible(false);
    m_progress->setTextVisible(false);
    m_closeButton = new QPushButton(text(2), this);
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &CArbitrayDlg1::reject);
    setCancelButton(m_closeButton);
    bottom->addStretch(1);
    bottom->addWidget(m_progress, 1);
    bottom->addStretch(1);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom, 1, 0, 1, 3);
}

QWidget* CArbitrayDlg1::buildKindGroup()
{
    auto* group = new QGroupBox(text(1303), this);
    auto* grid = new QGridLayout(group);
    m_kindGroup = new QButtonGroup(this);
    // Each radio's id is its index in this array, so this order of texts must follow the numbering
    // of the radio constants (SquareRadio and the rest) that kindRadio and radioOfKind use.
    const int radioTexts[] = {1114, 1111, 1112, 1110, 1141, 1120, 1130, 1138};
    for (int i = 0; i < 8; ++i) {
        auto* radio = new QRadioButton(text(radioTexts[i]), group);
        m_kindGroup->addButton(radio, i);
    }
    // The chosen radio's id goes straight to OnKindRadio, which decides whether the change of kind
    // goes ahead.
    ButtonHandler::onChosen(m_kindGroup, this, [this](int radio) { OnKindRadio(radio); });

    // Builds an up/down pair for one edit and records it in m_spins, which spinUp, spinDown and
    // EnableKindControls search. The pair repeats while held, and it takes no focus, so the edit
    // keeps its cursor. Up steps by +1 and down by -1 through stepSpin.
    auto spinPair = [this, group](QWidget* edit) {
        auto* box = new QWidget(group);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        QWidget* buttons[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            auto* b = new QToolButton(box);
            b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAccessibleName(text(i == 0 ? kIncrease : kDecrease));
            b->setFixedSize(16, 11);
            connect(b, &QToolButton::clicked, this, [this, edit, i]() { stepSpin(edit, i == 0 ? 1 : -1); });
            v->addWidget(b);
            buttons[i] = b;
        }
        m_spins.append({edit, {buttons[0], buttons[1]}});
        return box;
    };
    // One horizontal row, packed to the left by a trailing stretch.
    auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) {
            h->addWidget(w);
        }
        h->addStretch(1);
        return h;
    };

    // r counts grid rows. The harmonic radio takes row 0 and its table row 1, which is the row
    // that setRowStretch(1, 1) lets grow.
    int r = 0;
    grid->addWidget(kindRadio(HarmonicsRadio), r++, 0, 1, 2);
    m_harmonicView = new WaveTableView(group);
    m_harmonicView->setModel(m_harmonics);
    m_harmonicView->setAccessibleName(text(kHarmonicsName));
    m_harmonicView->setCornerName(text(kSelectAll));
    m_harmonicView->setMinimumHeight(110);
    const bool english = StringTable::isEnglish();
    // Column widths differ between English texts and others.
    m_harmonicView->setColumnWidth(HarmonicTableModel::DegreeColumn, english ? 46 : 44);
    m_harmonicView->setColumnWidth(HarmonicTableModel::AmplitudeColumn, english ? 74 : 68);
    m_harmonicView->setColumnWidth(HarmonicTableModel::PhaseColumn, english ? 76 : 68);
    m_harmonicView->fitWidthToColumns();
    // Delete in the table asks to remove rows, and any change of rows redraws the points while the
    // harmonic kind is current.
    connect(m_harmonicView, &WaveTableView::deleteKey, this, &CArbitrayDlg1::DeleteHarmonicRows);
    connect(m_harmonics, &HarmonicTableModel::rowsChanged, this, &CArbitrayDlg1::onHarmonicsChanged);
    grid->addWidget(m_harmonicView, r++, 0, 1, 2);
    grid->setRowStretch(1, 1);

    m_triEdit = numberEdit(group, "edit1173", WaveGenerator::DutyMin, WaveGenerator::DutyMax);
    grid->addWidget(kindRadio(TriangleRadio), r, 0);
    grid->addLayout(row({labelFor(m_triEdit, text(1179), group), m_triEdit, spinPair(m_triEdit)}), r++, 1);

    m_d1Edit = numberEdit(group, "edit1182", WaveGenerator::DutyMin, WaveGenerator::DutyMax);
    m_d2Edit = numberEdit(group, "edit1184", WaveGenerator::DutyMin, WaveGenerator::DutyMax);
    m_d2Edit->setAccessibleName(text(kD2Name));
    // The third duty is only shown. OnKindRadio computes it as 100 minus the other two, but
    // UpdateData(true) still checks it against the duty range.
    m_d3Edit = new QLineEdit(group);
    m_d3Edit->setObjectName(QStringLiteral("edit1186"));
    m_d3Edit->setReadOnly(true);
    m_d3Edit->setMaximumWidth(56);
    m_d3Edit->setAccessibleName(text(kD3Name));
    grid->addWidget(kindRadio(TrapezoidRadio), r, 0);
    grid->addLayout(row({labelFor(m_d1Edit, text(1181), group), m_d1Edit, spinPair(m_d1Edit),
                         new QLabel(QStringLiteral(":"), group), m_d2Edit, spinPair(m_d2Edit),
                         new QLabel(QStringLiteral(":"), group), m_d3Edit}),
                    r++, 1);

    m_squEdit = numberEdit(group, "edit1172", WaveGenerator::DutyMin, WaveGenerator::DutyMax);
    grid->addWidget(kindRadio(SquareRadio), r, 0);
    grid->addLayout(row({labelFor(m_squEdit, text(1187), group), m_squEdit, spinPair(m_squEdit)}), r++, 1);

    m_clipEdit = numberEdit(group, "edit1142", WaveGenerator::CrestMin, WaveGenerator::CrestMax);
    grid->addWidget(kindRadio(PeakClipRadio), r, 0);
    grid->addLayout(row({labelFor(m_clipEdit, text(1189), group), m_clipEdit, spinPair(m_clipEdit)}), r++, 1);

    // Shape numbers 1..Count; the combo index is stored as m_nArbNo. activated fires only on a
    // user's choice, so UpdateData(false) setting the index does not reload a shape.
    m_arbNoCombo = new QComboBox(group);
    for (int n = 1; n <= DefaultShapes::Count; ++n) {
        m_arbNoCombo->addItem(num::sprintf("%d", n));
    }
    connect(m_arbNoCombo, &QComboBox::activated, this, &CArbitrayDlg1::OnSelchangeDefaultWave);
    grid->addWidget(kindRadio(DefaultRadio), r, 0);
    grid->addLayout(row({labelFor(m_arbNoCombo, text(1193), group), m_arbNoCombo}), r++, 1);

    m_importButton = new QPushButton(text(1308), group);
    m_importButton->setAutoDefault(false);
    connect(m_importButton, &QPushButton::clicked, this, &CArbitrayDlg1::OnImportText);
    grid->addWidget(kindRadio(ImportRadio), r, 0);
    grid->addLayout(row({m_importButton}), r++, 1);
    // Editable lists 1..10 whose typed values are never added as items. Only the text is used,
    // read with num::toInt in OnImportText and saveSettings.
    auto makePositionCombo = [group](int nameText) {
        auto* combo = new QComboBox(group);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (int n = 1; n <= 10; ++n) {
            combo->addItem(num::sprintf("%d", n));
        }
        combo->setAccessibleName(text(nameText));
        nameComboEdit(*combo);
        return combo;
    };
    m_startRowCheck = new QCheckBox(text(1311), group);
    m_startRowCombo = makePositionCombo(kStartRowName);
    m_startColumnCheck = new QCheckBox(text(1313), group);
    m_startColumnCombo = makePositionCombo(kStartColumnName);
    grid->addLayout(row({m_startRowCheck, m_startRowCombo}), r++, 1);
    grid->addLayout(row({m_startColumnCheck, m_startColumnCombo}), r++, 1);
    // The flag changes at once, so EnableKindControls can enable or disable the matching position
    // combo while the text-import kind is current.
    ButtonHandler::onToggled(m_startRowCheck, this, [this](bool on) {
        m_bStartPosition = on ? 1 : 0;
        EnableKindControls();
    });
    ButtonHandler::onToggled(m_startColumnCheck, this, [this](bool on) {
        m_bStartPosition2 = on ? 1 : 0;
        EnableKindControls();
    });

    // Return in any parameter edit validates all edits and remakes the points of the current kind.
    for (CEditTips* edit : {m_triEdit, m_d1Edit, m_d2Edit, m_squEdit, m_clipEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, &CArbitrayDlg1::Generate);
    }
    m_clipEdit->SetTipText(text(kCrestTip));
    for (CEditTips* edit : {m_triEdit, m_d1Edit, m_d2Edit, m_squEdit}) {
        edit->SetTipText(text(kDutyTip));
    }
    return group;
}

QWidget* CArbitrayDlg1::buildCentre()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    m_graph = new CPicCtl3(box);
    m_graph->setObjectName(QStringLiteral("graph1075"));
    m_graph->setMinimumSize(360, 300);
    // The graph's events also pass through this dialog's eventFilter.
    m_graph->installEventFilter(this);
    v->addWidget(m_graph, 1);

    auto* nameRow = new QHBoxLayout;
    m_nameEdit = new QLineEdit(box);
    // textEdited, unlike textChanged, is not emitted by setText, so UpdateData(false) filling in a
    // name does not mark the wave modified.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this]() { m_bModified = 1; });
    nameRow->addWidget(labelFor(m_nameEdit, text(1191), box));
    nameRow->addWidget(m_nameEdit, 1);
    v->addLayout(nameRow);

    auto* synth = new QGroupBox(box);
    auto* g = new QGridLayout(synth);
    m_synthCheck = new QCheckBox(text(1171), synth);
    ButtonHandler::onToggled(m_synthCheck, this, [this](bool) { OnSynthesisCheck(); });
    g->addWidget(m_synthCheck, 0, 0, 1, 3);
    m_synthFileGroup = new QButtonGroup(this);
    // Pointers to the member pointers let one loop create both file rows. The index i is both the
    // radio id and the argument passed to OnBrowseSynthFile.
    QLineEdit** edits[2] = {&m_synthEdit1, &m_synthEdit2};
    QPushButton** picks[2] = {&m_synthPick1, &m_synthPick2};
    const int radioTexts[2] = {1117, 1125};
    const int editNames[2] = {kFile1Name, kFile2Name};
    const int pickNames[2] = {kPick1Name, kPick2Name};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(text(radioTexts[i]), synth);
        m_synthFileGroup->addButton(radio, i);
        *edits[i] = new QLineEdit(synth);
        (*edits[i])->setReadOnly(true);
        (*edits[i])->setAccessibleName(text(editNames[i]));
        *picks[i] = new QPushButton(QStringLiteral("..."), synth);
        (*picks[i])->setAutoDefault(false);
        (*picks[i])->setAccessibleName(text(pickNames[i]));
        connect(*picks[i], &QPushButton::clicked, this, [this, i]() { OnBrowseSynthFile(i); });
        g->addWidget(radio, i + 1, 0);
        g->addWidget(*edits[i], i + 1, 1);
        g->addWidget(*picks[i], i + 1, 2);
    }
    ButtonHandler::onChosen(m_synthFileGroup, this, [this](int which) { OnSynthFileRadio(which); });
    m_synthOp = new QComboBox(synth);
    // Item index 1, the second item, becomes the last argument of wave::Synthesize through
    // m_nSynthOp == 1.
    m_synthOp->addItems({text(kPlus), text(kMinus)});
    m_synthOp->setAccessibleName(text(kOperationName));
    m_synthRun = new QPushButton(text(1149), synth);
    m_synthRun->setAutoDefault(false);
    connect(m_synthRun, &QPushButton::clicked, this, &CArbitrayDlg1::OnSynthesize);
    auto* opRow = new QHBoxLayout;
    opRow->addWidget(m_synthOp);
    opRow->addStretch(1);
    opRow->addWidget(m_synthRun);
    g->addLayout(opRow, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    v->addWidget(synth);
    return box;
}

QWidget* CArbitrayDlg1::buildRight()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    m_pointView = new WaveTableView(box);
    m_pointView->setModel(m_points);
    m_pointView->setAccessibleName(text(kPointsName));
    m_pointView->setCornerName(text(kSelectAll));
    // Typing a minus sign starts an edit of the cell.
    m_pointView->setMinusStartsEdit(true);
    m_pointView->setComputedColumns({PointTableModel::PercentColumn, PointTableModel::PhaseColumn});
    const bool english = StringTable::isEnglish();
    m_pointView->setColumnWidth(PointTableModel::SampleColumn, 58);
    m_pointView->setColumnWidth(PointTableModel::PercentColumn, english ? 80 : 76);
    m_pointView->setColumnWidth(PointTableModel::PhaseColumn, english ? 72 : 66);
    m_pointView->fitWidthToColumns();
    m_pointView->setContextMenuPolicy(Qt::CustomContextMenu);
    connectPointKeys();
    connect(m_pointView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The three actions are enabled only for the Edited kind, the same condition under which
        // EnableKindControls makes the point model editable.
        QMenu menu(this);
        const bool edited = m_nKind == ArbWaveKind::Edited;
        menu.addAction(text(kCopyItem), this, &CArbitrayDlg1::OnCopy)->setEnabled(edited);
        menu.addAction(text(kPasteItem), this, &CArbitrayDlg1::OnPaste)->setEnabled(edited);
        menu.addSeparator();
        menu.addAction(text(kFillItem), this, &CArbitrayDlg1::OnFillPaste)->setEnabled(edited);
        menu.exec(m_pointView->viewport()->mapToGlobal(at));
    });
    // A hand edit of a sample goes through onSamplesEdited, which redraws and marks the wave
    // modified.
    connect(m_points, &PointTableModel::samplesEdited, this, &CArbitrayDlg1::onSamplesEdited);
    v->addWidget(m_pointView, 1);
    v->addWidget(kindRadio(EditedRadio));

    auto* transfer = new QGroupBox(text(1304), box);
    auto* t = new QGridLayout(transfer);
    // Slots 1..Count. OnTransfer passes the index as it is to the write, and index + 1 to the
    // read.
    m_slotCombo = new QComboBox(transfer);
    for (int n = 1; n <= DefaultShapes::Count; ++n) {
        m_slotCombo->addItem(num::sprintf("%d", n));
    }
    t->addWidget(labelFor(m_slotCombo, text(1192), transfer), 0, 0);
    t->addWidget(m_slotCombo, 0, 1);
    m_directionGroup = new QButtonGroup(this);
    auto* write = new QRadioButton(text(1128), transfer);
    auto* read = new QRadioButton(text(1129), transfer);
    // Id 1 means read. OnTransfer treats every other id, including id 0 here, as a write.
    m_directionGroup->addButton(write, 0);
    m_directionGroup->addButton(read, 1);
    t->addWidget(write, 1, 0);
    t->addWidget(read, 2, 0);
    m_transferButton = new QPushButton(text(1148), transfer);
    m_transferButton->setAutoDefault(false);
    // Stays disabled unless initialise() finds a slots function in the context.
    m_transferButton->setEnabled(false);
    // Checks and copies the controls first, so record(), m_nSlot and m_nTransferDir describe what
    // is on screen.
    connect(m_transferButton, &QPushButton::clicked, this, [this]() {
        if (UpdateData(true)) {
            OnTransfer();
        }
    });
    t->addWidget(m_transferButton, 2, 1);
    v->addWidget(transfer);
    return box;
}

QRadioButton* CArbitrayDlg1::kindRadio(int radio) const
{
    // Null when no button has this id, for example -1.
    return qobject_cast<QRadioButton*>(m_kindGroup->button(radio));
}

// Linear search of m_spins. It returns null for controls without a pair (the third duty, the
// table, the combos), and the enable lambda in EnableKindControls relies on that.
QWidget* CArbitrayDlg1::spinUp(QWidget* edit) const
{
    for (const auto& s : m_spins) {
        if (s.first == edit) {
            return s.second.first;
        }
    }
    return nullptr;
}

QWidget* CArbitrayDlg1::spinDown(QWidget* edit) const
{
    for (const auto& s : m_spins) {
        if (s.first == edit) {
            return s.second.second;
        }
    }
    return nullptr;
}

void CArbitrayDlg1::initialise()
{
    OnInitDialog();
    // Without a profile, the settings keep the values they were built with.
    if (m_context.profile != nullptr) {
        m_settings.load(*m_context.profile);
    }
    m_dClip = m_settings.crest;
    m_dD1 = m_settings.d1;
    m_dD2 = m_settings.d2;
    // d3 is not stored; it is derived from the other settings, and saveSettings does not write it
    // back.
    m_dD3 = m_settings.d3();
    m_dTri = m_settings.triangleDuty;
    m_dSqu = m_settings.squareDuty;
    m_nArbNo = m_settings.arbNo;
    m_bStartPosition = m_settings.bStartPosition;
    m_bStartPosition2 = m_settings.bStartPosition2;
    m_harmonics->setRows(m_settings.harmonics);
    m_startRowCombo->setEditText(num::sprintf("%d", m_settings.startPosition));
    m_startColumnCombo->setEditText(num::sprintf("%d", m_settings.startPosition2));
    // OnTransfer checks the same condition before it uses the slots.
    m_transferButton->setEnabled(static_cast<bool>(m_context.slots));
    // Pushes every field loaded above into the controls before the kind is chosen.
    UpdateData(false);

    prepareGraph();
    if (m_context.profile != nullptr) {
        SeqGraphSettings& s = m_graph->settings;
        s.load(*m_context.profile, kGraphSection);
        // Any non-zero flag read from the profile becomes 1.
        for (int* flag : {&s.bLineY2, &s.bGridY2, &s.bGridX2, &s.bDotGridX2, &s.bDotGridY2}) {
            *flag = *flag != 0 ? 1 : 0;
        }
    }
    m_graph->SetupChart();
    m_pointView->setCurrentIndex(m_points->index(0, PointTableModel::SampleColumn));
    m_harmonicView->setCurrentIndex(m_harmonics->index(0, HarmonicTableModel::DegreeColumn));

    // Starts on the harmonic kind. OnKindRadio is called directly so that the kind, its controls
    // and its points are set up, whatever checking the radio does.
    setRadio(HarmonicsRadio);
    OnKindRadio(HarmonicsRadio);
    updateSynthesisControls();

    // The placement is restored only when bPos is 1 and a profile exists.
    if (m_context.bPos == 1 && m_context.profile != nullptr) {
        RestorePlacement(*m_context.profile, kWindowWord);
    }
    // No parent: the destructor deletes it.
    m_pConvert = new CConvertDlg(m_context.profile, m_context.bPos, nullptr);
}

void CArbitrayDlg1::saveSettings()
{
    // The flag lets only the first call write, so a call before destruction and the one in the
    // destructor do not write twice.
    if (m_settingsSaved || m_context.profile == nullptr) {
        return;
    }
    m_settingsSaved = true;
    m_settings.crest = m_dClip;
    m_settings.d1 = m_dD1;
    m_settings.d2 = m_dD2;
    m_settings.triangleDuty = m_dTri;
    m_settings.squareDuty = m_dSqu;
    m_settings.arbNo = m_nArbNo;
    m_settings.harmonics = m_harmonics->rows();
    // Start positions and their check boxes are taken from the controls, not from the fields that
    // OnImportText fills.
    m_settings.startPosition = num::toInt(m_startRowCombo->currentText());
    m_settings.bStartPosition = m_startRowCheck->isChecked() ? 1 : 0;
    m_settings.startPosition2 = num::toInt(m_startColumnCombo->currentText());
    m_settings.bStartPosition2 = m_startColumnCheck->isChecked() ? 1 : 0;
    Profile& profile = *m_context.profile;
    m_settings.save(profile);
    m_graph->settings.save(profile, kGraphSection);
    SavePlacement(profile, kWindowWord);
}

// ----- Data exchange --------------------------------------------------------

bool CArbitrayDlg1::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        // Field to control. m_nKindRadio may be -1, which setRadio shows as no radio checked.
        const ControlRefresh refresh(this);
        DialogExchange::writeReal(m_clipEdit, m_dClip);
        setRadio(m_nKindRadio);
        DialogExchange::writeReal(m_squEdit, m_dSqu);
        DialogExchange::writeReal(m_triEdit, m_dTri);
        DialogExchange::writeReal(m_d1Edit, m_dD1);
        DialogExchange::writeReal(m_d2Edit, m_dD2);
        DialogExchange::writeReal(m_d3Edit, m_dD3);
        m_slotCombo->setCurrentIndex(m_nSlot);
        // QLineEdit::setText clears the selection and undo history, so an unchanged name is left
        // alone.
        if (m_nameEdit->text() != m_strName) {
            m_nameEdit->setText(m_strName);
        }
        // Ids without a button are skipped, so an out-of-range field leaves the previous choice
        // checked.
        if (QAbstractButton* b = m_directionGroup->button(m_nTransferDir)) {
            b->setChecked(true);
        }
        m_arbNoCombo->setCurrentIndex(m_nArbNo);
        if (QAbstractButton* b = m_synthFileGroup->button(m_nSynthFileRadio)) {
            b->setChecked(true);
        }
        m_synthCheck->setChecked(m_bSynthesis != 0);
        m_synthEdit1->setText(m_strSynthFile1);
        m_synthEdit2->setText(m_strSynthFile2);
        m_synthEdit1->setToolTip(m_strSynthPath1);
        m_synthEdit2->setToolTip(m_strSynthPath2);
        m_synthOp->setCurrentIndex(m_nSynthOp);
        m_startRowCheck->setChecked(m_bStartPosition != 0);
        m_startColumnCheck->setChecked(m_bStartPosition2 != 0);
        return true;
    }
    // All six numbers go into locals first. Fields change only when every edit passes, so one bad
    // value leaves all of them as they were. The crest has its own range; the three trapezoid
    // duties, the square duty and the triangle duty share the duty range.
    double clip = 0.0;
    double squ = 0.0;
    double tri = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    double d3 = 0.0;
    constexpr double lo = WaveGenerator::DutyMin;
    constexpr double hi = WaveGenerator::DutyMax;
    if (!DialogExchange::readReal(m_clipEdit, clip, WaveGenerator::CrestMin, WaveGenerator::CrestMax) ||
        !DialogExchange::readReal(m_squEdit, squ, lo, hi) || !DialogExchange::readReal(m_triEdit, tri, lo, hi) ||
        !DialogExchange::readReal(m_d1Edit, d1, lo, hi) || !DialogExchange::readReal(m_d2Edit, d2, lo, hi) ||
        !DialogExchange::readReal(m_d3Edit, d3, lo, hi)) {
        return false;
    }
    m_dClip = clip;
    // checkedId is -1 when no kind radio is checked, and it is kept as -1 here, unlike the ids
    // clamped to 0 below.
    m_nKindRadio = m_kindGroup->checkedId();
    m_dSqu = squ;
    m_dTri = tri;
    m_dD1 = d1;
    m_dD2 = d2;
    m_dD3 = d3;
    m_nSlot = m_slotCombo->currentIndex();
    m_strName = m_nameEdit->text();
    m_nTransferDir = std::max(0, m_directionGroup->checkedId());
    m_nArbNo = std::max(0, m_arbNoCombo->currentIndex());
    m_nSynthFileRadio = std::max(0, m_synthFileGroup->checkedId());
    m_bSynthesis = m_synthCheck->isChecked() ? 1 : 0;
    m_nSynthOp = std::max(0, m_synthOp->currentIndex());
    m_bStartPosition = m_startRowCheck->isChecked() ? 1 : 0;
    m_bStartPosition2 = m_startColumnCheck->isChecked() ? 1 : 0;
    return true;
}

void CArbitrayDlg1::setRadio(int radio)
{
    const ControlRefresh refresh(this);
    // An exclusive group will not uncheck its checked button through setChecked(false), so
    // exclusivity is switched off while all radios are cleared.
    if (QAbstractButton* b = m_kindGroup->button(radio)) {
        b->setChecked(true);
        return;
    }
    // No kind radio: clear the exclusive group for a moment.
    m_kindGroup->setExclusive(false);
    for (QAbstractButton* b : m_kindGroup->buttons()) {
        b->setChecked(false);
    }
    m_kindGroup->setExclusive(true);
}

void CArbitrayDlg1::setRadioFromKind()
{
    // Kinds without a radio give -1 and leave no radio checked.
    m_nKindRadio = radioOfKind(m_nKind);
    setRadio(m_nKindRadio);
}

ArbWaveRecord CArbitrayDlg1::record() const
{
    // Takes every parameter, whatever the current kind, together with the harmonic rows and the
    // current points.
    ArbWaveRecord r;
    r.kind = m_nKind;
    r.squareDuty = m_dSqu;
    r.triangleDuty = m_dTri;
    r.d1 = m_dD1;
    r.d2 = m_dD2;
    r.d3 = m_dD3;
    r.crest = m_dClip;
    r.harmonics = m_harmonics->rows();
    r.name = m_strName;
    r.samples = m_points->points();
    return r;
}

QString CArbitrayDlg1::waveFolderPath(const QString& name) const
{
    return Folders::join(m_context.waveFolder, name);
}

// Keeps the path of a file that was opened or saved. Otherwise the trimmed name plus ".arb" goes
// in the wave folder, so " Ramp " proposes Ramp.arb there. A name that is not a plain file name
// proposes the wave folder itself.
QString CArbitrayDlg1::proposedPath() const
{
    if (!m_strFileName.isEmpty() && !m_strPath.isEmpty()) {
        return m_strPath;
    }
    const QString name = m_strName.trimmed();
    return !Folders::isPlainFileName(name) ? Folders::join(m_context.waveFolder, QString())
                                           : waveFolderPath(name + QStringLiteral(".arb"));
}

// ----- Points ---------------------------------------------------------------

void CArbitrayDlg1::MakeSquare(int count)
{
    // Each Make method makes its points and shows them under the wait cursor.
    const WaitCursor wait;
    showPoints(wave::MakeSquare(count));
}

void CArbitrayDlg1::MakeTriangle(int rise)
{
    const WaitCursor wait;
    showPoints(wave::MakeTriangle(rise));
}

void CArbitrayDlg1::MakeTrapezoid(int rise, int top)
{
    const WaitCursor wait;
    showPoints(wave::MakeTrapezoid(rise, top));
}

void CArbitrayDlg1::MakePeakClip(double crest)
{
    const WaitCursor wait;
    // When the crest gives no points, nothing is drawn and no warning is shown.
    if (const std::optional<wave::WavePoints> p = wave::MakePeakClip(crest)) {
        showPoints(*p);
    }
}

bool CArbitrayDlg1::MakeHarmonics()
{
    std::optional<wave::WavePoints> p;
    {
        const WaitCursor wait;
        p = wave::MakeHarmonics(m_harmonics->rows());
    }
    if (!p) {
        warn(str(wavetext::DataInvalid));
        return false;
    }
    showPoints(*p);
    UpdateData(false);
    return true;
}

bool CArbitrayDlg1::Generate()
{
    if (!UpdateData(true)) {
        return false;
    }
    // Kinds that hold their own samples are only redrawn from the table.
    if (ArbWaveKind::holdsSamples(m_nKind)) {
        RedrawFromGrid();
        return true;
    }
    if (m_nKind == ArbWaveKind::Harmonics) {
        return MakeHarmonics();
    }
    ArbWaveRecord r = record();
    WaveGenerator::Result g;
    {
        const WaitCursor wait;
        // The generator works on a copy of the record and may change its d3 and crest. These are
        // copied back below only for the kind they belong to.
        g = WaveGenerator::generate(r);
    }
    if (!g.ok) {
        warn(g.message);
        return false;
    }
    // A successful result without points keeps the current points.
    if (!g.hasPoints) {
        return true;
    }
    m_dD3 = m_nKind == ArbWaveKind::Trapezoid ? r.d3 : m_dD3;
    m_dClip = m_nKind == ArbWaveKind::PeakClip ? r.crest : m_dClip;
    // The adjusted parameters reach the edits before the new points are drawn.
    UpdateData(false);
    showPoints(g.points);
    return true;
}

// ----- Kinds ----------------------------------------------------------------

bool CArbitrayDlg1::askReset(bool keepModified)
{
    // On "no", UpdateData(false) re-checks the radio in m_nKindRadio. OnKindRadio has not copied
    // the new choice there yet, so the click is undone.
    if (!Notifier::instance().askYesNo(str(wavetext::ResetQuestion))) {
        UpdateData(false);
        return false;
    }
    // When keepModified is set, the unsaved mark survives, but the link to the file is dropped
    // either way.
    if (!keepModified) {
        m_bModified = 0;
    }
    m_strFileName.clear();
    setCaption();
    return true;
}

void CArbitrayDlg1::OnKindRadio(int radio)
{
    const bool edited = radio == EditedRadio;
    // Switching to hand editing asks only when a file is open, because its points are kept. Other
    // kinds replace the points, so they also ask when there are unsaved changes.
    const bool asks = edited ? !m_strFileName.isEmpty() : (!m_strFileName.isEmpty() || m_bModified != 0);
    if (asks && !askReset(edited)) {
        return;
    }
    // A bad edit value cancels the change and checks the radio of the kind that is still current.
    if (!UpdateData(true)) {
        setRadio(radioOfKind(m_nKind));
        return;
    }
    // A kind made from its parameters: no name, its controls, its points.
    const auto make = [this](int kind, const std::function<void()>& points) {
        m_strName.clear();
        m_nKind = kind;
        EnableKindControls();
        UpdateData(false);
        points();
        UpdateData(false);
    };
    switch (radio) {
    case SquareRadio:
        make(ArbWaveKind::Square, [this] { MakeSquare(wave::squareCount(m_dSqu)); });
        break;
    case TriangleRadio:
        make(ArbWaveKind::Triangle, [this] { MakeTriangle(wave::halfPeriodCount(m_dTri)); });
        break;
    case TrapezoidRadio:
        m_strName.clear();
        m_nKind = ArbWaveKind::Trapezoid;
        EnableKindControls();
        // The first two duties may not add up to more than 100. The kind and its controls change,
        // but the old points stay and only a warning is shown.
        if (m_dD1 + m_dD2 > 100) {
            UpdateData(false);
            warn(str(wavetext::DutySumOver100));
            break;
        }
        // The third duty is the rest, rounded through "%.2f": d1 30 and d2 45.5 give 24.50.
        m_dD3 = num::roundThrough(100 - m_dD1 - m_dD2, "%.2f");
        UpdateData(false);
        MakeTrapezoid(wave::halfPeriodCount(m_dD1), wave::halfPeriodCount(m_dD2));
        UpdateData(false);
        break;
    case PeakClipRadio:
        make(ArbWaveKind::PeakClip, [this] { MakePeakClip(m_dClip); });
        break;
    case HarmonicsRadio:
        make(ArbWaveKind::Harmonics, [this] { MakeHarmonics(); });
        break;
    case EditedRadio:
        // The current points and name are kept and become editable by hand.
        m_nKind = ArbWaveKind::Edited;
        EnableKindControls();
        break;
    case DefaultRadio:
        m_nKind = ArbWaveKind::DefaultShape;
        EnableKindControls();
        // Loads the shape chosen in the combo at once.
        OnSelchangeDefaultWave();
        break;
    case ImportRadio:
        m_nKind = ArbWaveKind::TextImport;
        EnableKindControls();
        // The points stay until an import succeeds.
        m_strName.clear();
        UpdateData(false);
        break;
    default:
        break;
    }
}

void CArbitrayDlg1::EnableKindControls()
{
    // Everything kind-specific is disabled first, up/down pairs included, and then only the
    // current kind's controls are turned back on. The Edited kind turns none of them on; only its
    // point model becomes editable.
    QWidget* parameters[] = {m_harmonicView,  m_triEdit,          m_d1Edit,          m_d2Edit,       m_d3Edit,
                             m_squEdit,       m_clipEdit,         m_arbNoCombo,      m_importButton, m_startRowCheck,
                             m_startRowCombo, m_startColumnCheck, m_startColumnCombo};
    for (QWidget* w : parameters) {
        w->setEnabled(false);
    }
    for (const auto& s : m_spins) {
        s.second.first->setEnabled(false);
        s.second.second->setEnabled(false);
    }
    // Enabled for every kind except the default shape.
    m_slotCombo->setEnabled(true);
    auto enable = [this](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            w->setEnabled(true);
            if (QWidget* up = spinUp(w)) {
                up->setEnabled(true);
                spinDown(w)->setEnabled(true);
            }
        }
    };
    switch (m_nKind) {
    case ArbWaveKind::Square:
        enable({m_squEdit});
        break;
    case ArbWaveKind::Triangle:
        enable({m_triEdit});
        break;
    case ArbWaveKind::Trapezoid:
        enable({m_d1Edit, m_d2Edit, m_d3Edit});
        break;
    case ArbWaveKind::PeakClip:
        enable({m_clipEdit});
        break;
    case ArbWaveKind::Harmonics:
        enable({m_harmonicView});
        break;
    case ArbWaveKind::DefaultShape:
        enable({m_arbNoCombo});
        // A default shape goes back into its own slot.
        m_slotCombo->setEnabled(false);
        break;
    case ArbWaveKind::TextImport:
        enable({m_startRowCheck, m_startColumnCheck});
        m_importButton->setEnabled(true);
        // Each position combo is enabled only while its check box flag is 1.
        m_startRowCombo->setEnabled(m_bStartPosition == 1);
        m_startColumnCombo->setEnabled(m_bStartPosition2 == 1);
        break;
    default:
        break;
    }
    m_points->setEditable(m_nKind == ArbWaveKind::Edited);
    m_harmonics->setEditable(m_nKind == ArbWaveKind::Harmonics);
}

void CArbitrayDlg1::stepSpin(QWidget* edit, int direction)
{
    // Works on the validated fields, so a bad entry in any edit blocks stepping.
    if (!UpdateData(true)) {
        return;
    }
    if (edit == m_clipEdit) {
        stepCrestFactor(m_dClip, direction);
    } else {
        // A duty is cut to a whole number before the step: 49.7 up gives 50 and down gives 48. A
        // step that would leave 1..99 for the square or 0..100 for the others is ignored. Only the
        // edit changes here; the points follow on the next Generate, for example on Return.
        double* value = edit == m_d1Edit ? &m_dD1 : edit == m_d2Edit ? &m_dD2 : edit == m_squEdit ? &m_dSqu : &m_dTri;
        const int lowest = edit == m_squEdit ? 1 : 0;
        const int highest = edit == m_squEdit ? 99 : 100;
        const int v = static_cast<int>(*value) + direction;
        if (v >= lowest && v <= highest) {
            *value = v;
        }
    }
    UpdateData(false);
}

// ----- Files ----------------------------------------------------------------

std::optional<CArbitrayDlg1::Loaded> CArbitrayDlg1::load(const QString& path)
{
    ArbWaveFile::ReadResult read;
    WaveGenerator::Result made;
    {
        // Reading and regenerating run under the wait cursor; messages come after it is gone.
        const WaitCursor wait;
        read = ArbWaveFile::read(path);
        if (read.ok) {
            made = WaveGenerator::generate(read.record);
        }
    }
    if (!read.ok) {
        ArbWaveFile::report(read);
        return std::nullopt;
    }
    // A failed generation shows the generator's message. A successful one without points shows the
    // invalid-data text, because a file must produce points.
    if (!made.ok || !made.hasPoints) {
        warn(made.ok ? str(wavetext::DataInvalid) : made.message);
        return std::nullopt;
    }
    return Loaded{read.record, made.points};
}

bool CArbitrayDlg1::ReadWaveFile(const QString& path)
{
    // The path is stored before the read, so it changes even when loading fails.
    m_strPath = path;
    const std::optional<Loaded> loaded = load(path);
    if (!loaded) {
        return false;
    }
    const ArbWaveRecord& r = loaded->record;
    m_nKind = r.kind;
    // Only the loaded kind's parameters are taken; the others keep their values. The controls are
    // not updated here; callers do that through showLoaded or UpdateData.
    switch (r.kind) {
    case ArbWaveKind::Square:
        m_dSqu = r.squareDuty;
        break;
    case ArbWaveKind::Triangle:
        m_dTri = r.triangleDuty;
        break;
    case ArbWaveKind::Trapezoid:
        m_dD1 = r.d1;
        m_dD2 = r.d2;
        m_dD3 = r.d3;
        break;
    case ArbWaveKind::PeakClip:
        m_dClip = r.crest;
        break;
    case ArbWaveKind::Harmonics:
        m_harmonics->setRows(r.harmonics);
        break;
    default:
        break;
    }
    m_strName = r.name;
    m_points->setPoints(loaded->points);
    return true;
}

bool CArbitrayDlg1::askSaveChanges()
{
    const MessageAnswer a = askSaveChangesAnswer();
    if (a == MessageAnswer::Cancel) {
        return false;
    }
    // No continues without saving; Yes saves to the proposed path and continues only if that
    // succeeds.
    return a != MessageAnswer::Yes || SaveAs(proposedPath());
}

void CArbitrayDlg1::showLoaded(const QString& path)
{
    // The kind radio is set first, then showReadFile shows the loaded file.
    setRadioFromKind();
    showReadFile(path);
}

void CArbitrayDlg1::OnOpen()
{
    if (!UpdateData(true)) {
        return;
    }
    if (m_bModified != 0 && !askSaveChanges()) {
        return;
    }
    // The modified mark is cleared as soon as the save question is passed, even if the open dialog
    // is then cancelled.
    m_bModified = 0;
    const QString path = askOpenPath(m_context.waveFolder, qtFileFilter(str(wavetext::WaveFileFilter)));
    // An empty path means the user cancelled.
    if (path.isEmpty()) {
        return;
    }
    if (ReadWaveFile(path)) {
        showLoaded(path);
    }
}

void CArbitrayDlg1::OnSave()
{
    if (!UpdateData(true)) {
        return;
    }
    // The trimmed name is written back, so the edit shows the name that gets saved.
    m_strName = m_strName.trimmed();
    m_nameEdit->setText(m_strName);
    QString problem = ArbWaveFile::nameProblem(m_strName, separator());
    // Without an open file, the name becomes the file name (see proposedPath), so it must also be
    // a plain file name.
    if (problem.isEmpty() && m_strFileName.isEmpty() && !Folders::isPlainFileName(m_strName)) {
        problem = str(wavetext::NameNotAFileName);
    }
    if (!problem.isEmpty()) {
        warn(problem);
        m_nameEdit->setFocus();
        return;
    }
    if (SaveAs(proposedPath())) {
        setCaption();
    }
}

void CArbitrayDlg1::OnSelchangeDefaultWave()
{
    if (!UpdateData(true)) {
        return;
    }
    // The combo index counts from 0 and shapes count from 1: index 2 reads shape 3 and takes name
    // 2 of the default names. QList::value gives an empty name when there is none.
    const int n = m_nArbNo + 1;
    if (ReadWaveFile(Folders::join(m_context.userWaveFolder, DefaultShapes::fileName(n)))) {
        RedrawFromGrid();
        m_strName = WaveNames::DefaultWaveNames().value(n - 1);
        UpdateData(false);
    } else {
        // A failed read has already reported its own error; this warning follows it.
        warn(str(wavetext::ReadFailed));
    }
}

// ----- Synthesis ------------------------------------------------------------

void CArbitrayDlg1::updateSynthesisControls()
{
    const bool on = m_synthCheck->isChecked();
    for (QAbstractButton* b : m_synthFileGroup->buttons()) {
        b->setEnabled(on);
    }
    m_synthEdit1->setEnabled(on);
    m_synthEdit2->setEnabled(on);
    m_synthOp->setEnabled(on);
    // No checked file radio counts as the first.
    const int which = std::max(0, m_synthFileGroup->checkedId());
    m_synthPick1->setEnabled(on && which == 0);
    m_synthPick2->setEnabled(on && which == 1);
    // Run needs both file names; Open is disabled while synthesis is on.
    m_synthRun->setEnabled(on && !m_strSynthFile1.trimmed().isEmpty() && !m_strSynthFile2.trimmed().isEmpty());
    m_openButton->setEnabled(!on);
}

void CArbitrayDlg1::OnSynthesisCheck()
{
    // The result is not checked, so the flag follows the check box even when an edit holds a bad
    // value.
    UpdateData(true);
    m_bSynthesis = m_synthCheck->isChecked() ? 1 : 0;
    updateSynthesisControls();
}

void CArbitrayDlg1::OnSynthFileRadio(int which)
{
    m_nSynthFileRadio = which;
    updateSynthesisControls();
    // Choosing a row shows that file if one has been picked, after the usual reset question for
    // unsaved changes.
    const QString& path = which == 0 ? m_strSynthPath1 : m_strSynthPath2;
    if (path.isEmpty()) {
        return;
    }
    if (m_bModified != 0 && !askReset(false)) {
        return;
    }
    if (ReadWaveFile(path)) {
        showLoaded(path);
    }
}

void CArbitrayDlg1::OnBrowseSynthFile(int which)
{
    if (m_bModified != 0 && !askReset(false)) {
        return;
    }
    if (!UpdateData(true)) {
        return;
    }
    m_bModified = 0;
    const QString path = askOpenPath(m_context.waveFolder, qtFileFilter(str(wavetext::WaveFileFilter)));
    // A file is recorded for synthesis only after it reads and generates without error; the full
    // path is kept for loading and the bare name for display.
    if (path.isEmpty() || !ReadWaveFile(path)) {
        return;
    }
    (which == 0 ? m_strSynthPath1 : m_strSynthPath2) = path;
    (which == 0 ? m_strSynthFile1 : m_strSynthFile2) = QFileInfo(path).fileName();
    showLoaded(path);
    updateSynthesisControls();
}

void CArbitrayDlg1::OnSynthesize()
{
    if (!UpdateData(true) || m_strSynthFile1.trimmed().isEmpty() || m_strSynthFile2.trimmed().isEmpty()) {
        return;
    }
    // The files the user picked, wherever they lie.
    const std::optional<Loaded> first = load(m_strSynthPath1);
    if (!first) {
        return;
    }
    const std::optional<Loaded> second = load(m_strSynthPath2);
    if (!second) {
        return;
    }
    // No result means the inputs are too small for synthesis, which gets its own warning.
    const std::optional<wave::WavePoints> sum = wave::Synthesize(first->points, second->points, m_nSynthOp == 1);
    if (!sum) {
        warn(str(wavetext::SynthesisTooSmall));
        return;
    }
    // The result is an unsaved, unnamed edited waveform. Only the path is taken from the second
    // file.
    m_strPath = m_strSynthPath2;
    m_nKind = ArbWaveKind::Edited;
    setRadioFromKind();
    EnableKindControls();
    showPoints(*sum);
    m_bModified = 1;
    m_strFileName.clear();
    m_strName.clear();
    setCaption();
    UpdateData(false);
}

// ----- Transfer and import --------------------------------------------------

void CArbitrayDlg1::OnTransfer()
{
    if (!m_context.slots) {
        return;
    }
    // The slots object is fetched from the context on every transfer.
    UserWaveSlots slots = m_context.slots();
    const WaitCursor wait;
    std::optional<SlotProgress> progress;
    // A progress bar is shown only when the slots do not block the form.
    if (!slots.blockForm()) {
        progress.emplace(m_progress, m_context.pump);
    }
    TransferProgress* shown = progress ? &*progress : nullptr;
    if (m_nTransferDir != 1) {
        // Write path: the slot index, the default-shape index and the file name go along with the
        // record and points. A missing name puts focus on the name edit; other outcomes just end
        // here.
        if (slots.writeEditorWave(record(), points(), m_nSlot, m_nArbNo, m_strFileName, shown) ==
            UserWaveSlots::Outcome::NameMissing) {
            m_nameEdit->setFocus();
        }
        return;
    }
    // The read takes the slot number from 1, so combo index 0 reads slot 1. The progress object is
    // destroyed before the result is shown.
    const std::optional<UserWaveSlots::ReadBack> back = slots.readSlot(m_nSlot + 1, shown);
    progress.reset();
    if (!back) {
        return;
    }
    // The slot's points as an edited waveform without a file.
    m_nKind = ArbWaveKind::Edited;
    setRadioFromKind();
    UpdateData(false);
    EnableKindControls();
    showPoints(back->points);
    m_strFileName.clear();
    m_bModified = 0;
    m_strName = back->name;
    UpdateData(false);
    setCaption();
}

void CArbitrayDlg1::OnImportText()
{
    if (!UpdateData(true)) {
        return;
    }
    // The combo texts are read even when unchecked; they take effect only when their check box
    // flag is 1, and never below 1. A checked "0" starts at 1.
    m_nStartPosition = num::toInt(m_startRowCombo->currentText());
    m_nStartPosition2 = num::toInt(m_startColumnCombo->currentText());
    const QString path = askImportPath();
    if (path.isEmpty()) {
        return;
    }
    CConvertDlg& c = *m_pConvert;
    const bool converted = importThrough(c, path, m_bStartPosition == 1 ? std::max(1, m_nStartPosition) : 1,
                                         m_bStartPosition2 == 1 ? std::max(1, m_nStartPosition2) : 1);
    // Set whether or not the conversion succeeded.
    c.m_bFirstSize = 1;
    if (!converted) {
        return;
    }
    m_bModified = 1;
    c.m_bConverted = 0;
    // m_nKindRadio is set before UpdateData(false) so the Edited radio is checked.
    // EnableKindControls then runs while m_nKind is still the import kind, which is why the import
    // controls stay usable.
    m_nKindRadio = EditedRadio;
    m_strName.clear();
    UpdateData(false);
    // The import controls stay usable for the next import; the points are an
    // edited waveform.
    EnableKindControls();
    m_nKind = ArbWaveKind::Edited;
    // The imported points can be edited by hand at once.
    m_points->setEditable(true);
}

// ----- Tables ---------------------------------------------------------------

void CArbitrayDlg1::onSamplesEdited()
{
    // For kinds that hold samples, Generate only redraws from the table. The wave is marked
    // modified even when validation fails.
    Generate();
    m_bModified = 1;
}

void CArbitrayDlg1::onHarmonicsChanged()
{
    if (m_nKind == ArbWaveKind::Harmonics) {
        MakeHarmonics();
    }
}

void CArbitrayDlg1::DeleteHarmonicRows()
{
    if (m_nKind != ArbWaveKind::Harmonics) {
        return;
    }
    const QModelIndex current = m_harmonicView->currentIndex();
    const WaveTableView::Extent e = m_harmonicView->selectionExtent();
    // The plan comes from the selected rows. A refused plan must keep one row, and a row plan asks
    // first using row numbers from 1: selected rows 1..3 ask about rows 2 to 4. Other plans are
    // applied without asking.
    const HarmonicTableModel::Deletion plan = m_harmonics->planDeletion(e.firstRow, e.lastRow);
    if (plan.kind == HarmonicTableModel::Deletion::Refused) {
        warn(str(wavetext::KeepOneRow));
        return;
    }
    if (plan.kind == HarmonicTableModel::Deletion::Rows) {
        const QString question =
            plan.first == plan.last
                ? num::sprintf(str(wavetext::DeleteRow).toUtf8().constData(), plan.first + 1)
                : num::sprintf(str(wavetext::DeleteRows).toUtf8().constData(), plan.first + 1, plan.last + 1);
        if (Notifier::instance().show(question, MessageIcon::Information, MessageButtons::YesNo, MessageAnswer::Yes) !=
            MessageAnswer::Yes) {
            return;
        }
    }
    m_harmonics->apply(plan);
    // The current cell is put back after the deletion.
    m_harmonicView->setCurrentIndex(current);
}

// ----- Dialog ---------------------------------------------------------------

bool CArbitrayDlg1::mayClose()
{
    // Closing needs valid edits and a save question that was not cancelled.
    return UpdateData(true) && askSaveChanges();
}

} // namespace ivra
