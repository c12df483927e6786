/*
 * Builds one peak/RMS radio pair for each wave type listed in kChoices and reads the pairs back
 * into the five-entry wave type array. The constructor copies the incoming array, so index 3,
 * which has no pair, passes through unchanged. A stored 0 means peak and any other value shows as
 * RMS; waveTypes() writes back only 0 or 1.
 */
#include "settings/gui/CSeqOptionDlg3.h"

#include "settings/SeriesTexts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

// Text ids used within the wave type dialog's table, alongside control 0 (the title) and 1 and 2
// (the OK and Cancel texts).
enum Label {
    VoltageGroup = 9001,
    SetBeforeTransfer = 9002,
    SetWhenTransferring = 9003,
    Peak = 9008,
    Rms = 9009,
};

// The wave types with a choice and the texts that name them.
constexpr std::array<std::pair<int, int>, 4> kChoices = {{{0, 9004}, {1, 9005}, {2, 9006}, {4, 9007}}};

QString t(int control)
{
    return text::dialogText(text::WaveTypeDialog, control);
}

} // namespace

CSeqOptionDlg3::CSeqOptionDlg3(const std::array<int, 5>& waveTypes, QWidget* parent)
    : OkButtonDialog(parent), m_types(waveTypes)
{
    setWindowTitle(t(0));
    auto* box = new QGroupBox(t(VoltageGroup), this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& [type, name] : kChoices) {
        const auto at = static_cast<size_t>(type);
        // Each pair is named by its wave, so that a screen reader tells
        // the four "peak" and "RMS" choices apart.
        auto* pair = new QGroupBox(t(name), box);
        pair->setAccessibleName(t(name));
        auto* peak = new QRadioButton(t(Peak), pair);
        auto* rms = new QRadioButton(t(Rms), pair);
        // The button group keeps each pair's two radios mutually exclusive, separately from the
        // other pairs.
        auto* group = new QButtonGroup(pair);
        group->addButton(peak);
        group->addButton(rms);
        (waveTypes[at] == 0 ? peak : rms)->setChecked(true);
        auto* h = new QHBoxLayout(pair);
        h->addWidget(peak);
        h->addWidget(rms);
        // Lays the four pairs out in two columns. Counter values 0, 1, 2 and 3 go to cells (0,0),
        // (0,1), (1,0) and (1,1).
        grid->addWidget(pair, row / 2, row % 2);
        ++row;
        m_peak[at] = peak;
        m_rms[at] = rms;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(new QLabel(t(SetBeforeTransfer), this));
    layout->addWidget(new QLabel(t(SetWhenTransferring), this));
    layout->addLayout(addOkCancelRow(t(1), t(2)));
}

std::array<int, 5> CSeqOptionDlg3::waveTypes() const
{
    // Starts from the copy so the entry without radios keeps the value it came in with.
    std::array<int, 5> types = m_types;
    for (const auto& choice : kChoices) {
        const auto at = static_cast<size_t>(choice.first);
        types[at] = m_rms[at]->isChecked() ? 1 : 0;
    }
    return types;
}

// Any index from 0 to 4 is looked up. For 3 the arrays still hold their value-initialised null, so
// the result is null there too.
QRadioButton* CSeqOptionDlg3::radio(int waveType, bool rms) const
{
    if (waveType < 0 || waveType >= 5) {
        return nullptr;
    }
    const auto at = static_cast<size_t>(waveType);
    return rms ? m_rms[at] : m_peak[at];
}

} // namespace ivra
