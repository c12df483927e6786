/*
 * Builds a combo box of node addresses 5 to 36. node() maps the selected index back to an address.
 */
#include "settings/gui/CNodeDlg.h"

#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

constexpr int kFirstNode = 5;
constexpr int kLastNode = 36;

QString t(int control)
{
    return text::dialogText(text::NodeDialog, control);
}

} // namespace

CNodeDlg::CNodeDlg(int node, QWidget* parent) : OkButtonDialog(parent), m_combo(new QComboBox(this))
{
    setWindowTitle(t(0));
    for (int n = kFirstNode; n <= kLastNode; ++n) {
        m_combo->addItem(num::sprintf("%d", n));
    }
    // A node outside 5..36 selects the first item, 5. For example, node 12 selects index 7.
    m_combo->setCurrentIndex(node >= kFirstNode && node <= kLastNode ? node - kFirstNode : 0);
    auto* label = new QLabel(t(1013), this);
    label->setBuddy(m_combo);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_combo, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(addOkCancelRow(t(1), t(2)));
}

int CNodeDlg::node() const
{
    // Index 0 gives 5, and index 31 gives 36.
    return m_combo->currentIndex() + kFirstNode;
}

} // namespace ivra
