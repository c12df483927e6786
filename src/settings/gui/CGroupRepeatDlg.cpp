/*
 * Shows one repeat-count edit with up/down buttons for each group, started from the caller's
 * counts, and on OK reads them all back into m_counts. Groups are laid out eight to a column, each
 * group taking three grid columns: label, edit and buttons.
 */
#include "settings/gui/CGroupRepeatDlg.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

enum Label { GroupLabel = 9001, Tip = 9002, Increase = 9003, Decrease = 9004 };

QString t(int control)
{
    return text::dialogText(text::GroupRepeatDialog, control);
}

} // namespace

CGroupRepeatDlg::CGroupRepeatDlg(const std::array<int, kGroups>& counts, QWidget* parent) : OkButtonDialog(parent)
{
    setWindowTitle(t(0));
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < m_edits.size(); ++i) {
        const int group = static_cast<int>(i) + 1;
        // A starting count outside 1 to kMostRepeats shows as 1; 0 becomes 1.
        m_counts[i] = counts[i] >= 1 && counts[i] <= kMostRepeats ? counts[i] : 1;
        auto* label = new QLabel(num::format(t(GroupLabel).toUtf8().constData(), {group}), this);
        auto* edit = new CEditTips(this);
        edit->CreateTip();
        edit->SetTipText(t(Tip));
        edit->SetRange(1, kMostRepeats);
        label->setBuddy(edit);
        DialogExchange::writeInt(edit, m_counts[i]);
        auto* upDown = new UpDownButtons(edit, 1, kMostRepeats, t(Increase), t(Decrease), this);
        // Example: index 9 (group 10) goes to row 1, grid columns 3 to 5.
        const int row = static_cast<int>(i % 8);
        const int column = static_cast<int>(i / 8) * 3;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(upDown, row, column + 2);
        m_edits[i] = edit;
        m_upDowns[i] = upDown;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(addOkCancelRow(t(1), t(2)));
}

QLineEdit* CGroupRepeatDlg::edit(int group) const
{
    // Group numbers are 1-based; any number outside 1 to kGroups gives nullptr.
    return group >= 1 && group <= kGroups ? m_edits[static_cast<size_t>(group - 1)] : nullptr;
}

UpDownButtons* CGroupRepeatDlg::upDown(int group) const
{
    return group >= 1 && group <= kGroups ? m_upDowns[static_cast<size_t>(group - 1)] : nullptr;
}

void CGroupRepeatDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    // Reads go into a local array, so the first edit that fails to read ends OK with m_counts
    // unchanged and the dialog open.
    std::array<int, kGroups> counts{};
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (!DialogExchange::readInt(m_edits[i], counts[i], 1, kMostRepeats)) {
            return;
        }
    }
    m_counts = counts;
    accept();
}

} // namespace ivra
