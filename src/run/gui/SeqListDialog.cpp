/*
 * Builds the shared parts of the continuous-sequence list dialogs and runs them. A subclass calls
 * the make functions to create the list view, the graph and the list-file box before DoModal,
 * because OnInitDialog uses the graph and the combo without checking them. Opening sets up the
 * chart and caps the history at five entries. With a profile it also reads the history and, when
 * bPos is 1, restores the placement. Selecting a row loads that entry's file through the
 * subclass's sequenceFile into m_loaded and draws it, while the context menu is built again on
 * each request.
 */
#include "run/gui/SeqListDialog.h"

#include "charts/gui/CPicCtl.h"
#include "controls/CHistoryCombo.h"
#include "controls/ComboEditName.h"
#include "controls/FileFilter.h"
#include "controls/WaitCursor.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"
#include "run/gui/ChainGraphSource.h"
#include "run/gui/SeqListView.h"

#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>

namespace ivra {

namespace {

// Profile section from which the list-file history entries are read.
const QString kHistorySection = QStringLiteral("Settings");
// At most five list files are kept in the history.
constexpr int kHistory = 5;
// showEntries writes the run number into this column on every row.
constexpr int kRunNumberColumn = 0;

} // namespace

SeqListDialog::SeqListDialog(int dialog, QString window, QString historyPrefix, Profile* profile, int bPos,
                             QWidget* parent)
    : CResizeDlg(parent), m_profile(profile), m_dialog(dialog), m_window(std::move(window)),
      m_historyPrefix(std::move(historyPrefix)), m_bPos(bPos)
{
    setWindowTitle(ownText(0));
}

SeqListDialog::~SeqListDialog() = default;

QString SeqListDialog::ownText(int control) const
{
    // The dialog number picks the set of texts, and control picks the text within it; 0 is the
    // window title.
    return str(StringTable::dialogKey(m_dialog, control));
}

QString SeqListDialog::askListToOpen(const QString& proposed)
{
    return QFileDialog::getOpenFileName(this, QString(), proposed, qtFileFilter(str(seqstext::kListFilter)));
}

int SeqListDialog::DoModal()
{
    // Runs on every call, so the placement and history are read again each time the dialog opens.
    OnInitDialog();
    return exec();
}

void SeqListDialog::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    m_graph->SetupChart();
    m_combo->SetEntryLimit(kHistory);
    // Without a profile, neither the placement nor the history is read.
    if (m_profile) {
        if (m_bPos == 1) {
            RestorePlacement(*m_profile, m_window);
        }
        m_combo->ReadEntries(*m_profile, kHistorySection, m_historyPrefix, QString(), false);
    }
    // Cleared after reading, so the box opens with its entries but no current text.
    m_combo->setEditText(QString());
}

SeqListView* SeqListDialog::makeListView(const QStringList& headers, const QList<int>& widths, int pathColumn,
                                         int ngColumn)
{
    m_view = new SeqListView(headers, widths, pathColumn, ngColumn, this);
    m_view->setAccessibleName(ownText(1164));
    connect(m_view, &QTableWidget::itemSelectionChanged, this, [this] { showSelected(); });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Built through the virtual BuildContextMenu so subclasses can add items; the unique_ptr
        // deletes the menu once exec returns.
        const std::unique_ptr<QMenu> menu = BuildContextMenu();
        menu->exec(m_view->viewport()->mapToGlobal(at));
    });
    return m_view;
}

CPicCtl* SeqListDialog::makeGraph(int minimumHeight)
{
    m_graph = new CPicCtl(this);
    m_graph->setAccessibleName(ownText(1039));
    m_graph->setMinimumSize(320, minimumHeight);
    // The filter below refits the plot whenever the graph is resized.
    m_graph->installEventFilter(this);
    return m_graph;
}

QGroupBox* SeqListDialog::makeListFileBox()
{
    auto* group = new QGroupBox(str(seqstext::kListFile), this);
    auto* groupLayout = new QHBoxLayout(group);
    m_combo = new CHistoryCombo(group);
    m_combo->setAccessibleName(str(seqstext::kListFile));
    nameComboEdit(*m_combo);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    groupLayout->addWidget(m_combo);
    return group;
}

std::unique_ptr<QMenu> SeqListDialog::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    m_view->addDisplayItems(*menu);
    return menu;
}

void SeqListDialog::showEntries(int column, const std::function<QString(const SeqListEntry&)>& text)
{
    // Blocks itemSelectionChanged while the rows are replaced, so showSelected does not load files
    // during the refill.
    const QSignalBlocker quiet(m_view);
    m_view->setEntries(m_list.entries());
    for (int row = 0; row < m_list.size(); ++row) {
        m_view->setText(row, kRunNumberColumn, num::sprintf("%d", m_list.entry(row).runNumber));
        m_view->setText(row, column, text(m_list.entry(row)));
    }
}

void SeqListDialog::showSelected()
{
    const int row = m_view->selectedRow();
    // Ignores -1 (no selection) and any row the list no longer has.
    if (row < 0 || row >= m_list.size()) {
        return;
    }
    const WaitCursor wait;
    // The graph is redrawn only when the load succeeds; on failure the previous drawing stays.
    if (sequenceFile().LoadForChainEdit(m_list.entry(row).path, m_loaded)) {
        drawChainSequence(*m_graph, m_loaded);
    }
}

void SeqListDialog::saveHistoryAndPlacement()
{
    // The history keeps its entries but no current text.
    m_combo->setEditText(QString());
    m_combo->WriteEntries(false);
    // Dereferences m_profile, so this is only called when a profile was given.
    SavePlacement(*m_profile, m_window);
}

bool SeqListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_graph && event->type() == QEvent::Resize) {
        // Fits layer 0's plot area to the new client rectangle. The event is then still passed to
        // the base filter.
        m_graph->layer(0).SetPlotRect(m_graph->ClientRect(), 0.0);
        m_graph->update();
    }
    return CResizeDlg::eventFilter(watched, event);
}

} // namespace ivra
