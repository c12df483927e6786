/*
 * Builds the program options dialog and turns its controls back into ProgramOptions. Each combo
 * lists the programs from 1 up to the count the machine kind allows, so a combo index is always
 * the program number minus one. The memory check box is read back even on a Zok, where it is
 * hidden, so it returns whatever it was given.
 */
#include "settings/gui/CSeqOptionDlg.h"

#include "config/MachineKind.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

// Looks up a control's text in the option dialog's text table; control 0 gives the window title.
QString t(int control)
{
    return text::dialogText(text::OptionDialog, control);
}

// Item i shows program i + 1. A stored program outside 1..count selects the first item, so program
// 0 or 9 with a count of 8 shows "1".
QComboBox* programCombo(int count, int program, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int p = 1; p <= count; ++p) {
        combo->addItem(num::sprintf("%d", p));
    }
    combo->setCurrentIndex(program >= 1 && program <= count ? program - 1 : 0);
    return combo;
}

} // namespace

CSeqOptionDlg::CSeqOptionDlg(int machineKind, const ProgramOptions& options, QWidget* parent) : OkButtonDialog(parent)
{
    setWindowTitle(t(0));
    // The number of programs offered depends on the machine kind, so both combos are built from
    // the same count.
    const int count = ProgramOptions::programCount(machineKind);
    m_write = programCombo(count, options.WriteProgNo, this);
    m_read = programCombo(count, options.ReadProgNo, this);
    m_memory = new QCheckBox(t(1029), this);
    // Only a stored 1 checks the box; 0 or any other value leaves it clear.
    m_memory->setChecked(options.Memory == 1);
    // The Zok keeps its programs without being told.
    m_memory->setVisible(machineKind != MachineKind::Zok);

    auto* form = new QFormLayout;
    auto* writeLabel = new QLabel(t(1023), this);
    writeLabel->setBuddy(m_write);
    auto* readLabel = new QLabel(t(1024), this);
    readLabel->setBuddy(m_read);
    form->addRow(writeLabel, m_write);
    form->addRow(readLabel, m_read);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_memory);
    layout->addLayout(addOkCancelRow(t(1), t(2)));
}

ProgramOptions CSeqOptionDlg::options() const
{
    ProgramOptions o;
    // Reverses programCombo's mapping: index 2 gives program 3.
    o.WriteProgNo = m_write->currentIndex() + 1;
    o.ReadProgNo = m_read->currentIndex() + 1;
    o.Memory = m_memory->isChecked() ? 1 : 0;
    return o;
}

} // namespace ivra
