/*
 * Builds a modeless two-tab window: one tab previews one waveform chosen in a combo, the other
 * lists the user-waveform slots read from the catalogue in the user-waveform folder. Construction
 * builds the controls, restores graph settings, placement and column widths from the profile,
 * reads the catalogue and draws the sine points. The slot list has two modes. In the first it
 * shows catalogue rows with a check against titles read from the instrument. In the second, under
 * ShowWriteInfo, it shows numbered rows whose names are set one by one. Settings are written once,
 * at close or destruction, whichever comes first.
 */
#include "waveforms/gui/CWaveVwDlg.h"

#include "charts/gui/CPicCtl3.h"
#include "controls/WaitCursor.h"
#include "document/WaveNames.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/WaveViewData.h"
#include "waveforms/gui/WaveGraphFeed.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ivra {

namespace {

// Texts are keyed by this window and a control number in the string table.
QString ownText(int control)
{
    return str(StringTable::dialogKey(185, control));
}

constexpr int kComboName = 9001;
constexpr int kResetItem = 9002;
constexpr int kListName = 9003;

// Profile sections for the graph settings and the tab page, and the word under which the placement
// is kept.
const QString kGraphSection = QStringLiteral("Graph1");
const QString kTabSection = QStringLiteral("Config1");
const QString kWindowWord = QStringLiteral("WaveVw");
// Default widths of the four slot-list columns, used when nothing is stored.
const int kColumnWidths[4] = {40, 210, 150, 110};

} // namespace

CWaveVwDlg::CWaveVwDlg(WaveViewContext context, QWidget* owner) : CResizeDlg(owner), m_context(std::move(context))
{
    // As a separate window it gets its own frame even though it has an owner.
    setWindowFlag(Qt::Window, true);
    // The view is closed from the frame's command, not from its title bar.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(false);
    build();
    restore();
    LoadCatalog();
    plot(waveview::sinePoints());
    // The reset menu stays unavailable until a check has found differences.
    m_checkFlag = false;
}

CWaveVwDlg::~CWaveVwDlg()
{
    SaveSettings();
}

void CWaveVwDlg::build()
{
    setWindowTitle(ownText(0));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    auto* preview = new QWidget(m_tabs);
    auto* p = new QVBoxLayout(preview);
    auto* top = new QHBoxLayout;
    m_combo = new QComboBox(preview);
    m_combo->setObjectName(QStringLiteral("combo1202"));
    m_combo->setAccessibleName(ownText(kComboName));
    // activated fires only on a user's choice. The programmatic setCurrentIndex calls in ShowWave,
    // FillCombo and ShowBankWave do not reach this handler, so each of them sets the caption and
    // the picture itself.
    connect(m_combo, &QComboBox::activated, this, [this] {
        setWindowTitle(str(375));
        ShowPreview();
    });
    m_caption = new QLabel(preview);
    m_caption->setTextFormat(Qt::PlainText); // catalogue names are shown as written
    m_follow = new QCheckBox(ownText(1203), preview);
    top->addWidget(m_combo);
    top->addWidget(m_caption, 1);
    top->addWidget(m_follow);
    p->addLayout(top);
    m_graph = new CPicCtl3(preview);
    m_graph->setObjectName(QStringLiteral("graph1075"));
    m_graph->setMinimumSize(320, 200);
    // The filter catches the graph's resizes; see eventFilter.
    m_graph->installEventFilter(this);
    p->addWidget(m_graph, 1);
    // The label without the blank its text ends in.
    m_tabs->addTab(preview, str(401).trimmed());

    auto* slots = new QWidget(m_tabs);
    auto* s = new QVBoxLayout(slots);
    m_list = new QTreeWidget(slots);
    m_list->setObjectName(QStringLiteral("list1204"));
    m_list->setAccessibleName(ownText(kListName));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({str(151), str(152), str(154), str(368)});
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CWaveVwDlg::showSlotMenu);
    // A clicked row maps to combo index row + FirstUserWave, so row 0 shows the first user
    // waveform. Rows at SlotCount or beyond are ignored, and ShowWave also checks the combo's
    // range.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (m_writeInfo) {
            return; // the banks' rows name no slot
        }
        const int row = m_list->indexOfTopLevelItem(item);
        if (row >= 0 && row < UserWaveCatalog::SlotCount) {
            ShowWave(row + WaveNames::FirstUserWave);
        }
    });
    s->addWidget(m_list, 1);
    auto* bottom = new QHBoxLayout;
    m_check = new QPushButton(ownText(1174), slots);
    m_check->setAutoDefault(false);
    connect(m_check, &QPushButton::clicked, this, &CWaveVwDlg::OnCheck);
    m_result = new QLabel(slots);
    m_result->setTextFormat(Qt::PlainText);
    m_checkLabel = new QLabel(ownText(1056), slots);
    bottom->addWidget(m_check);
    bottom->addWidget(m_checkLabel);
    bottom->addWidget(m_result, 1);
    s->addLayout(bottom);
    m_tabs->addTab(slots, str(402));
    connect(m_tabs, &QTabWidget::currentChanged, this, &CWaveVwDlg::ShowTabPage);

    OnInitDialog();
    m_graph->compact = 1;
}

void CWaveVwDlg::restore()
{
    if (m_context.profile != nullptr) {
        const Profile& profile = *m_context.profile;
        SeqGraphSettings& g = m_graph->settings;
        g.load(profile, kGraphSection);
        // The window counts as first in the run only when the context gives a flag and that flag
        // is still false. With bWaveVw at 1 and bPos at 0, the first opening stays where it is and
        // later openings are restored.
        const bool firstInRun = m_context.openedInRun != nullptr && !*m_context.openedInRun;
        // Without "bPos" the first opening of a run keeps the template's place.
        const bool placed = profile.getInt(QString(), QStringLiteral("bWaveVw"), 0) == 1;
        if (placed && (m_context.bPos == 1 || !firstInRun)) {
            RestorePlacement(profile, kWindowWord);
        }
        // When the key is missing the follow box starts checked.
        m_follow->setChecked(profile.getInt(QString(), QStringLiteral("WaveVwWork"), 1) != 0);
        for (int i = 0; i < 4; ++i) {
            m_list->setColumnWidth(
                i, profile.getInt(kTabSection, num::sprintf("m_nColWidth%d", i), kColumnWidths[i], 10, 2000));
        }
        m_result->setText(profile.getString(QString(), QStringLiteral("SyncTime"), QStringLiteral(" ")));
        // The stored tab index is read within 0 to 1.
        ShowTabPage(profile.getInt(kTabSection, QStringLiteral("m_nTabIdx"), 0, 0, 1));
    } else {
        m_follow->setChecked(true);
        for (int i = 0; i < 4; ++i) {
            m_list->setColumnWidth(i, kColumnWidths[i]);
        }
    }
    // The flag is set after the test above, so every later opening in the same run counts as not
    // first.
    if (m_context.openedInRun != nullptr) {
        *m_context.openedInRun = true;
    }
    // The chart is set up after its settings are loaded.
    m_graph->SetupChart();
}

void CWaveVwDlg::SaveSettings()
{
    // Both closeEvent and the destructor call this; m_saved makes only the first call write.
    if (m_saved || m_context.profile == nullptr) {
        return;
    }
    m_saved = true;
    Profile& profile = *m_context.profile;
    m_graph->settings.save(profile, kGraphSection);
    profile.writeInt(kTabSection, QStringLiteral("m_nTabIdx"), m_tabs->currentIndex());
    for (int i = 0; i < 4; ++i) {
        profile.writeInt(kTabSection, num::sprintf("m_nColWidth%d", i), m_list->columnWidth(i));
    }
    SavePlacement(profile, kWindowWord);
    // A maximized window leaves bWaveVw as it was.
    if (!isMaximized()) {
        profile.writeInt(QString(), QStringLiteral("bWaveVw"), 1);
    }
    profile.writeInt(QString(), QStringLiteral("WaveVwWork"), m_follow->isChecked() ? 1 : 0);
}

void CWaveVwDlg::ShowTabPage(int index)
{
    if (m_tabs->currentIndex() != index) {
        m_tabs->setCurrentIndex(index);
    }
}

void CWaveVwDlg::ShowWriteInfo(bool on, const QStringList& written)
{
    // m_writeInfo is set before ClearWriteInfo, which does nothing unless it is on.
    m_writeInfo = on;
    m_check->setVisible(!on);
    m_checkLabel->setVisible(!on);
    m_result->setVisible(!on);
    // Either way the rows no longer carry check marks, so the reset menu is closed.
    m_checkFlag = false;
    if (!on) {
        // Leaving the write-info mode rebuilds the catalogue rows over the written names.
        LoadCatalog();
        return;
    }
    ClearWriteInfo();
    for (int row = 0; row < written.size(); ++row) {
        SetWriteInfoName(row, written.at(row));
    }
}

void CWaveVwDlg::ClearWriteInfo()
{
    if (!m_writeInfo) {
        return; // the Mox's slots are the catalogue's
    }
    m_list->clear();
    for (int row = 0; row < UserWaveCatalog::SlotCount; ++row) {
        m_list->addTopLevelItem(new QTreeWidgetItem({num::sprintf("%d", row + 1)}));
    }
}

void CWaveVwDlg::SetWriteInfoName(int row, const QString& name)
{
    // Rows outside the list are skipped, so names past SlotCount are dropped.
    if (m_writeInfo && row >= 0 && row < m_list->topLevelItemCount()) {
        m_list->topLevelItem(row)->setText(1, name);
    }
}

void CWaveVwDlg::ShowBankWave(const QString& name, const QList<int>& samples, double crest)
{
    // A name not found in the combo leaves the selection as it was, but the caption still shows
    // the name.
    const int n = m_combo->findText(name, Qt::MatchExactly);
    if (n >= 0) {
        m_combo->setCurrentIndex(n);
    }
    m_caption->setText(name);
    // With no samples the crest factor picks a peak-clip shape; if none is made, the graph keeps
    // its picture.
    if (samples.isEmpty()) {
        if (const std::optional<wave::WavePoints> clipped = wave::MakePeakClip(crest)) {
            plot(*clipped);
        }
        return;
    }
    // A bank's 12 bits drawn on the view's 16-bit scale.
    wave::WavePoints points{};
    for (size_t i = 0; i < points.size() && i < size_t(samples.size()); ++i) {
        // The factor 16 takes 12-bit values onto the 16-bit scale, for example 2047 becomes 32752,
        // and the clamp keeps the result within SampleMin to SampleMax. Points past the sample
        // count keep the value given by the {} initialisation.
        points[i] = std::clamp(samples[qsizetype(i)] * 16, wave::SampleMin, wave::SampleMax);
    }
    plot(points);
}

void CWaveVwDlg::LoadCatalog()
{
    // In write-info mode the rows hold written names, which a reload would overwrite.
    if (m_writeInfo) {
        return;
    }
    m_catalog.read(m_context.userWaveFolder);
    // The title and name tables are filled only when both are given.
    if (m_context.titles != nullptr && m_context.names != nullptr) {
        m_catalog.fillTables(*m_context.titles, *m_context.names);
    }
    m_list->clear();
    for (const waveview::SlotRow& r : waveview::slotRows(m_catalog, StringTable::isEnglish())) {
        m_list->addTopLevelItem(new QTreeWidgetItem({r.number, r.name, r.file, r.remark}));
    }
}

void CWaveVwDlg::FillCombo(const QStringList& names)
{
    m_combo->clear();
    m_combo->addItems(names);
    m_combo->setCurrentIndex(0);
    m_caption->setText(str(400));
    plot(waveview::sinePoints());
}

void CWaveVwDlg::ShowWave(int n)
{
    // An index outside the combo is ignored.
    if (n >= 0 && n < m_combo->count()) {
        m_combo->setCurrentIndex(n);
        ShowPreview();
    }
}

bool CWaveVwDlg::followOn() const
{
    return m_follow->isChecked();
}

void CWaveVwDlg::ShowPreview()
{
    const int n = m_combo->currentIndex();
    const waveview::PreviewSource source = waveview::previewSource(n, m_catalog);
    m_caption->setText(source.caption);
    // A source with no file, such as a built-in waveform, is drawn as the sine points.
    if (source.fileName.isEmpty()) {
        plot(waveview::sinePoints());
        return;
    }
    waveview::PreviewPoints points;
    {
        // The wait cursor covers only the file read and ends before any message box.
        const WaitCursor wait;
        points = waveview::previewPoints(Folders::join(m_context.userWaveFolder, source.fileName));
    }
    if (!points.ok) {
        // The graph keeps the picture it had.
        Notifier::instance().show(points.message, points.icon, MessageButtons::Ok, MessageAnswer::Ok);
        return;
    }
    plot(points.points);
}

void CWaveVwDlg::plot(const wave::WavePoints& points)
{
    // The plot is rebuilt for the graph's client area as it is now, so a resized graph is redrawn
    // at its new size.
    loadWaveGraph(*m_graph, points, m_graph->ClientRect());
    m_graph->update();
}

void CWaveVwDlg::OnCheck()
{
    // Without a slots function the check does nothing and the result text stays.
    if (!m_context.slots) {
        return;
    }
    const WaitCursor wait;
    // The result reads "--" while the titles are being read.
    m_result->setText(QStringLiteral("--"));
    QStringList titles;
    if (!m_context.slots().readTitles(titles)) {
        return; // the driver showed why; nothing changes
    }
    const QList<waveview::Mark> marks = waveview::checkMarks(m_catalog, titles);
    bool matched = true;
    // The loop stops at the shorter of the marks and the rows. Only marks other than None are
    // written into column 3, and rows with None keep the text they had.
    for (int i = 0; i < marks.size() && i < m_list->topLevelItemCount(); ++i) {
        if (marks.at(i) != waveview::Mark::None) {
            m_list->topLevelItem(i)->setText(3, waveview::markText(marks.at(i)));
            matched = false;
        }
    }
    // The reset menu opens only after a check that found differences.
    m_checkFlag = !matched;
    const QString result = waveview::resultText(Clock::instance().now(), matched);
    m_result->setText(result);
    // The stored result is shown again at the next opening, by restore.
    if (m_context.profile != nullptr) {
        m_context.profile->writeString(QString(), QStringLiteral("SyncTime"), result);
    }
}

void CWaveVwDlg::showSlotMenu(const QPoint& at)
{
    if (!m_checkFlag) {
        return;
    }
    QMenu menu(this);
    menu.addAction(ownText(kResetItem), this, &CWaveVwDlg::OnResetToDefault);
    // The menu position arrives in the viewport's coordinates, so it is mapped from the viewport.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

void CWaveVwDlg::OnResetToDefault()
{
    // Cancel is the default answer, and any answer other than Ok stops the reset.
    if (Notifier::instance().show(str(wavetext::ResetSlotsQuestion), MessageIcon::Warning, MessageButtons::OkCancel,
                                  MessageAnswer::Cancel) != MessageAnswer::Ok) {
        return;
    }
    // A failed reset leaves the catalogue, the preview and the flag as they were.
    if (!UserWaveSlots::resetToFactory(m_context.userWaveFolder)) {
        return;
    }
    // After the reset the rows are re-read and the current combo entry is drawn again.
    LoadCatalog();
    ShowPreview();
    m_checkFlag = false;
}

void CWaveVwDlg::okRequested(bool /*okHasFocus*/)
{
    // Enter presses nothing in the view.
}

void CWaveVwDlg::reject()
{
    // Escape does not close the view.
}

void CWaveVwDlg::closeEvent(QCloseEvent* event)
{
    // Settings are written before the owner is told of the close.
    SaveSettings();
    event->accept();
    if (m_context.closed) {
        m_context.closed();
    }
}

bool CWaveVwDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_graph && event->type() == QEvent::Resize) {
        // On each resize the stored client area and layer 0's plot area are refreshed before the
        // base class sees the event.
        m_graph->clientRect = m_graph->ClientRect();
        m_graph->layer(0).SetPlotRect(m_graph->clientRect, 0.0);
        m_graph->update();
    }
    return CResizeDlg::eventFilter(watched, event);
}

} // namespace ivra
