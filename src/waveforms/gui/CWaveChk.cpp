/*
 * Builds the mismatch dialog: an explanation, a three-column list, a transfer button, a progress
 * bar that stays hidden here and a close button that accepts. Each showing refills the list from
 * the shared WaveMismatchList. A transfer gets a writer from the slots factory at click time and
 * hands it a progress object unless the writer reports blockForm. It also hands a callback that
 * deletes the list's top row each time the writer invokes it. Only a Written outcome disables the
 * button; any other outcome leaves it usable for another try.
 */
#include "waveforms/gui/CWaveChk.h"

#include "controls/WaitCursor.h"
#include "document/WaveMismatchList.h"
#include "platform/StringTable.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/gui/SlotProgress.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace ivra {

namespace {

QString text(int control)
{
    // The dialog's own texts come from the string table, keyed by this dialog and a control
    // number.
    return str(StringTable::dialogKey(219, control));
}

constexpr int kExplanation = 9001;
constexpr int kListName = 9002;

} // namespace

CWaveChk::CWaveChk(WaveMismatchList& list, std::function<UserWaveSlots()> slots, std::function<void()> pump,
                   QWidget* parent)
    : QDialog(parent), m_entries(list), m_slots(std::move(slots)), m_pump(std::move(pump))
{
    setWindowTitle(text(0));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(text(kExplanation), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    // The object name gives tests a fixed handle on the list.
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list1204"));
    m_list->setAccessibleName(text(kListName));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({str(151), str(152), str(154)});
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 220);
    m_list->setColumnWidth(2, 220);
    m_list->setMinimumSize(500, 180);
    layout->addWidget(m_list, 1);

    auto* row = new QHBoxLayout;
    // Not auto-default, so Enter reaches the close button, which is the default.
    m_transfer = new QPushButton(text(1014), this);
    m_transfer->setAutoDefault(false);
    connect(m_transfer, &QPushButton::clicked, this, &CWaveChk::OnTransfer);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setVisible(false);
    auto* close = new QPushButton(text(1), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(m_transfer);
    row->addWidget(m_progress, 1);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
}

void CWaveChk::showEvent(QShowEvent* event)
{
    // The list is refilled before the base class shows the window, so the rows match the entries
    // as they are at this showing, not as they were at the last one.
    FillList();
    QDialog::showEvent(event);
}

void CWaveChk::FillList()
{
    // Clearing first keeps rows from an earlier showing from staying below the new ones.
    m_list->clear();
    for (const WaveMismatch& e : m_entries.entries()) {
        // Names and files from the sequence file, shown as plain text.
        m_list->addTopLevelItem(new QTreeWidgetItem({e.slot, e.name, e.path}));
    }
    // With no entries there is nothing to write, so the button is off.
    m_transfer->setEnabled(!m_entries.isEmpty());
}

void CWaveChk::OnTransfer()
{
    // A new writer is built on every click, from the frame's settings as they are now.
    UserWaveSlots slots = m_slots();
    UserWaveSlots::Outcome outcome = UserWaveSlots::Outcome::Failed;
    {
        // The wait cursor and the progress object live only inside this block, so both end before
        // the outcome is acted on.
        const WaitCursor wait;
        std::optional<SlotProgress> progress;
        // When the writer reports blockForm, no progress object is made and a null pointer is
        // passed.
        if (!slots.blockForm()) {
            progress.emplace(m_progress, m_pump);
        }
        outcome = slots.writeMismatches(progress ? &*progress : nullptr, [this] { delete m_list->topLevelItem(0); });
    }
    // The default Failed, or any outcome other than Written, keeps the button enabled.
    if (outcome == UserWaveSlots::Outcome::Written) {
        m_transfer->setEnabled(false);
    }
}

} // namespace ivra
