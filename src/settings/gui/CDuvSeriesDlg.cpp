/*
 * Builds the range dialog's controls and keeps them in step with the public settings. takeChoices
 * copies the controls' choices into settings. applyEnabling puts settings back into the controls
 * with the enabling that DuvRanges computes. UpdateRanges reads both counts and fills the nine
 * read-only range boxes. Setup waits for the first show, so settings the caller sets after
 * construction are the ones displayed. OK accepts only when duvranges::checkCounts has no refusal.
 */
#include "settings/gui/CDuvSeriesDlg.h"

#include "controls/ButtonHandler.h"
#include "controls/ComboEditName.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

constexpr int kDialog = 199;

// The texts are keyed by dialog 199 and the control number.
QString text(int control)
{
    return str(StringTable::dialogKey(kDialog, control));
}

// A label's text as an accessible name: without its colon.
QString plain(QString label)
{
    // Trims any run of trailing ASCII colons, full-width colons and spaces, so "L:" becomes "L".
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QChar(0xFF1A)) || label.endsWith(QLatin1Char(' '))) {
        label.chop(1);
    }
    return label;
}

// Editable with NoInsert: the list offers 1 to 4, and a typed value is kept only as the edit text,
// which UpdateRanges reads.
QComboBox* countCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= 4; ++n) {
        combo->addItem(num::format("%d", {n}));
    }
    combo->setAccessibleName(name);
    nameComboEdit(*combo);
    return combo;
}

} // namespace

CDuvSeriesDlg::CDuvSeriesDlg(QWidget* parent)
    : OkButtonDialog(parent), m_model(new QComboBox(this)), m_parallel(new QCheckBox(text(1101), this)),
      m_slave(new QRadioButton(text(1110), this)), m_booster(new QRadioButton(text(1111), this)),
      m_slaveCount(countCombo(this, plain(text(1110)))), m_boosterCount(countCombo(this, plain(text(1111))))
{
    setWindowTitle(text(0));
    for (const char* name : duvranges::kModelNames) {
        m_model->addItem(QString::fromLatin1(name));
    }
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_slave, 0);
    kinds->addButton(m_booster, 1);

    auto* top = new QGridLayout;
    auto* modelLabel = new QLabel(text(1018), this);
    modelLabel->setBuddy(m_model);
    top->addWidget(modelLabel, 0, 0);
    top->addWidget(m_model, 0, 1);
    top->addWidget(m_parallel, 1, 0, 1, 2);
    top->addWidget(m_slave, 2, 0);
    top->addWidget(m_slaveCount, 2, 1);
    top->addWidget(m_booster, 3, 0);
    top->addWidget(m_boosterCount, 3, 1);

    // The ranges: columns CC, CP, CR; rows L, M, H.
    static const char* const columns[] = {"CC", "CP", "CR"};
    static const char* const rows[] = {"L:", "M:", "H:"};
    auto* grid = new QGridLayout;
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new QLabel(QString::fromLatin1(columns[c]), this), 0, c + 1, Qt::AlignCenter);
    }
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[r]), this), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setAccessibleName(QString::fromLatin1(columns[c]) + u' ' + plain(QString::fromLatin1(rows[r])));
            edit->setMinimumWidth(170);
            // Column-major: CC's L, M, H go to 0–2, CP's to 3–5 and CR's to 6–8, the layout
            // UpdateRanges fills. CP M is 1*3+1 = 4.
            const int index = c * 3 + r;
            m_ranges[size_t(index)] = edit;
            grid->addWidget(edit, r + 1, c + 1);
        }
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(text(2), this);
    setOkButton(ok);
    setCancelButton(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // takeChoices must come first: applyEnabling writes settings back into the controls and would
    // otherwise undo the change.
    const auto changed = [this] {
        takeChoices();
        applyEnabling();
        UpdateRanges();
    };
    connect(m_model, &QComboBox::activated, this, changed);
    ButtonHandler::onToggled(m_parallel, this, [changed](bool) { changed(); });
    // A kind change enables only the chosen count combo directly, without going through
    // applyEnabling.
    ButtonHandler::onChosen(kinds, this, [this](int) {
        takeChoices();
        m_slaveCount->setEnabled(settings.parallelKind == 0);
        m_boosterCount->setEnabled(settings.parallelKind == 1);
        UpdateRanges();
    });
    for (QComboBox* count : {m_slaveCount, m_boosterCount}) {
        // Both signals refresh the ranges, so a typed count and a picked count both update the
        // boxes.
        connect(count->lineEdit(), &QLineEdit::editingFinished, this, [this] { UpdateRanges(); });
        connect(count, &QComboBox::activated, this, [this] { UpdateRanges(); });
    }
}

void CDuvSeriesDlg::showEvent(QShowEvent* event)
{
    // m_initialised is set inside OnInitDialog, so later shows keep what the user has changed.
    if (!m_initialised) {
        OnInitDialog();
    }
    OkButtonDialog::showEvent(event);
}

void CDuvSeriesDlg::OnInitDialog()
{
    m_initialised = true;
    // The counts go in as edit text, so a stored count outside 1–4 shows as it is.
    m_slaveCount->setEditText(num::format("%d", {settings.slaveCount}));
    m_boosterCount->setEditText(num::format("%d", {settings.boosterCount}));
    applyEnabling();
    UpdateRanges();
}

void CDuvSeriesDlg::takeChoices()
{
    settings.model = m_model->currentIndex();
    settings.parallelOn = m_parallel->isChecked() ? 1 : 0;
    settings.parallelKind = m_booster->isChecked() ? 1 : 0;
}

void CDuvSeriesDlg::applyEnabling()
{
    const duvranges::Enabling e = duvranges::applyEnabling(settings);
    const ControlRefresh refresh(this);
    m_model->setCurrentIndex(settings.model);
    m_parallel->setChecked(settings.parallelOn == 1);
    (settings.parallelKind == 1 ? m_booster : m_slave)->setChecked(true);
    m_slave->setEnabled(e.slaveRadio);
    m_booster->setEnabled(e.boosterRadio);
    m_slaveCount->setEnabled(e.slaveCount);
    m_boosterCount->setEnabled(e.boosterCount);
}

void CDuvSeriesDlg::UpdateRanges()
{
    // The counts are parsed from the combo text on every call, so settings follow what is typed
    // even before OK.
    settings.slaveCount = duvranges::countOf(m_slaveCount->currentText());
    settings.boosterCount = duvranges::countOf(m_boosterCount->currentText());
    const duvranges::RangeTexts t = duvranges::rangeTexts(settings);
    for (size_t r = 0; r < 3; ++r) {
        m_ranges[r]->setText(t.current[r]);
        m_ranges[3 + r]->setText(t.power[r]);
        m_ranges[6 + r]->setText(t.resistance[r]);
    }
}

void CDuvSeriesDlg::okRequested(bool okHasFocus)
{
    // Enter while another control has focus only refreshes the ranges; the dialog stays open.
    if (!okHasFocus) {
        UpdateRanges();
        return;
    }
    takeChoices();
    UpdateRanges();
    // An empty string means the counts are accepted; otherwise the warning shows and the dialog
    // stays open for correction.
    const QString refusal = duvranges::checkCounts(settings.slaveCount, settings.boosterCount);
    if (!refusal.isEmpty()) {
        Notifier::instance().warning(refusal);
        return;
    }
    accept();
}

} // namespace ivra
