/*
 * Shows four combos for the decimal places of voltage, current, power and resistance. The settings
 * store each choice as a combo index, while each item shows a number counted from that quantity's
 * first offered place. places() returns the indexes, and OK asks stepCount before it accepts.
 */
#include "settings/gui/CSeqOptionDlg2.h"

#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

QString t(int control)
{
    return text::dialogText(text::PlacesDialog, control);
}

// Per quantity: the label's control and the first number offered.
constexpr std::array<int, 4> kLabels = {1079, 1080, 1081, 1031};
// Item i of quantity q shows kFirstPlaces[q] + i. Index 1 therefore shows "3" for voltage but "5"
// for resistance, while the stored value is 1 in both cases.
constexpr std::array<int, 4> kFirstPlaces = {2, 2, 2, 4};

} // namespace

CSeqOptionDlg2::CSeqOptionDlg2(const DecimalPlaces& places, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_stepCount(std::move(stepCount))
{
    setWindowTitle(t(0));
    auto* box = new QGroupBox(t(9001), this);
    auto* form = new QFormLayout(box);
    // This order must match kLabels, kFirstPlaces, DecimalPlaces::kCounts and the order in
    // places(), because all of them are indexed by the same q.
    const std::array<int, 4> indexes = {places.VoltPlace, places.CurrPlace, places.PowerPlace, places.ResistPlace};
    for (size_t q = 0; q < m_combos.size(); ++q) {
        auto* combo = new QComboBox(box);
        for (int i = 0; i < DecimalPlaces::kCounts[q]; ++i) {
            combo->addItem(num::sprintf("%d", kFirstPlaces[q] + i));
        }
        // A stored index outside this quantity's item count selects the first item.
        combo->setCurrentIndex(indexes[q] >= 0 && indexes[q] < combo->count() ? indexes[q] : 0);
        auto* label = new QLabel(t(kLabels[q]), box);
        label->setBuddy(combo);
        form->addRow(label, combo);
        m_combos[q] = combo;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(addOkCancelRow(t(1), t(2)));
}

// Returns the raw indexes, not the numbers the items show.
DecimalPlaces CSeqOptionDlg2::places() const
{
    DecimalPlaces p;
    p.VoltPlace = m_combos[0]->currentIndex();
    p.CurrPlace = m_combos[1]->currentIndex();
    p.PowerPlace = m_combos[2]->currentIndex();
    p.ResistPlace = m_combos[3]->currentIndex();
    return p;
}

// When OK does not have focus, nothing happens and the dialog stays open. When the open sequence
// has steps, the warning is shown and the dialog stays open. An empty stepCount, or a count of 0,
// accepts.
void CSeqOptionDlg2::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    if (m_stepCount && m_stepCount() > 0) {
        Notifier::instance().warning(text::text(text::ChangeWithoutData));
        return;
    }
    accept();
}

} // namespace ivra
