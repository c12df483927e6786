/*
 * An environment settings dialog with three layouts chosen by EnvDialogKind; create() picks
 * CEnvDlg3 for Mox, CEnvDlg2 for Narla and the base class otherwise. The constructor builds the
 * widgets for its kind and then loads the values. The folder box exists only for Mox and Narla,
 * and the sound, confirmation and colour checks only for Mox, so code that uses them tests the
 * pointers first. On OK, okRequested gathers the controls into a copy of the values and lets
 * EnvDialogCheck decide. The values are kept and the dialog closes only when the outcome is Close.
 */
#include "shell/dialogs/CEnvDlg.h"

#include "controls/ComboEditName.h"
#include "controls/ControlTexts.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "shell/dialogs/CEnvDlg2.h"
#include "shell/dialogs/CEnvDlg3.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

// The dialog's caption (0) and labels in the language in use.
QString ownText(int control)
{
    return str(StringTable::dialogKey(213, control));
}

// Builds a titled group holding two radio buttons registered as ids 0 and 1. The button group,
// owned by the box, is returned through the reference. Neither button is checked here; toControls
// checks one of them.
QGroupBox* radioPair(QWidget* parent, const QString& title, const QString& first, const QString& second,
                     QButtonGroup*& group)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    auto* a = new QRadioButton(first, box);
    auto* b = new QRadioButton(second, box);
    group->addButton(a, 0);
    group->addButton(b, 1);
    layout->addWidget(a);
    layout->addWidget(b);
    return box;
}

QCheckBox* checkIn(QGroupBox* box, const QString& text)
{
    auto* check = new QCheckBox(text, box);
    // Relies on the box already having a layout, as groupOf and radioPair give it.
    box->layout()->addWidget(check);
    return check;
}

QGroupBox* groupOf(QWidget* parent, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    // The layout is parented to the box, and checkIn later reaches it through box->layout().
    new QVBoxLayout(box);
    return box;
}

} // namespace

// Delegates to the main constructor with kind Other and -1 for the open sequence's step count.
CEnvDlg::CEnvDlg(const EnvDialogValues& values, QWidget* parent) : CEnvDlg(EnvDialogKind::Other, values, -1, parent)
{
}

CEnvDlg::CEnvDlg(EnvDialogKind kind, const EnvDialogValues& values, int openSequenceSteps, QWidget* parent)
    : OkButtonDialog(parent), m_kind(kind), m_values(values), m_initialFolder(values.waveFolder),
      m_openSequenceSteps(openSequenceSteps)
{
    // build() must run first, because toControls fills the widgets that build creates.
    build();
    toControls(values);
}

std::unique_ptr<CEnvDlg> CEnvDlg::create(int machineKind, const EnvDialogValues& values, int openSequenceSteps,
                                         QWidget* parent)
{
    // Any kind that maps to Other, and any value not handled by the switch, falls back to the base
    // dialog.
    switch (envDialogKindFor(machineKind)) {
    case EnvDialogKind::Mox:
        return std::make_unique<CEnvDlg3>(values, parent);
    case EnvDialogKind::Narla:
        return std::make_unique<CEnvDlg2>(values, openSequenceSteps, parent);
    case EnvDialogKind::Other:
        break;
    }
    return std::make_unique<CEnvDlg>(values, parent);
}

void CEnvDlg::build()
{
    setWindowTitle(ownText(0));
    auto* layout = new QVBoxLayout(this);

    // The Other kind uses its own title for the sequence-separator group.
    const QString sequenceTitle = m_kind == EnvDialogKind::Other ? ownText(9001) : ownText(9002);
    layout->addWidget(radioPair(this, sequenceTitle, ownText(9003), ownText(9004), m_sequenceSeparator));

    QGroupBox* monitor = radioPair(this, ownText(9005), ownText(9006), ownText(9007), m_monitorSeparator);
    auto* extRow = new QHBoxLayout;
    auto* extLabel = new QLabel(ownText(9008), monitor);
    m_extension = new QComboBox(monitor);
    m_extension->setEditable(true);
    // With NoInsert, typed text never joins the list; the entered extension is read later through
    // currentText.
    m_extension->setInsertPolicy(QComboBox::NoInsert);
    m_extension->addItems({QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("log")});
    extLabel->setBuddy(m_extension);
    nameComboEdit(*m_extension);
    extRow->addWidget(extLabel);
    extRow->addWidget(m_extension, 1);
    // The cast relies on radioPair having given the box a QVBoxLayout.
    static_cast<QVBoxLayout*>(monitor->layout())->addLayout(extRow);
    layout->addWidget(monitor);

    m_menuGroup = radioPair(this, ownText(9009), ownText(9010), ownText(9011), m_menuStyle);
    layout->addWidget(m_menuGroup);
    // The menu-style group is built for every kind but hidden for Mox. Its buttons still exist, so
    // toControls and fromControls use them in all cases.
    m_menuGroup->setVisible(m_kind != EnvDialogKind::Mox);

    if (m_kind != EnvDialogKind::Other) {
        const QString folderTitle = m_kind == EnvDialogKind::Mox ? ownText(9012) : ownText(9013);
        auto* folderBox = new QGroupBox(folderTitle, this);
        auto* row = new QHBoxLayout(folderBox);
        m_folder = new QLineEdit(folderBox);
        // The accessible name uses text 9013 for both kinds, even though the Mox box's title is
        // 9012.
        m_folder->setAccessibleName(ownText(9013));
        folderBox->setFocusProxy(m_folder);
        auto* browseButton = new QPushButton(QStringLiteral("..."), folderBox);
        // The browse button is not an auto-default button, so Enter pressed in the folder field
        // does not open the folder chooser.
        browseButton->setAutoDefault(false);
        browseButton->setAccessibleName(ControlTexts::text(ControlTexts::ChooseFolder));
        connect(browseButton, &QPushButton::clicked, this, &CEnvDlg::browse);
        row->addWidget(m_folder, 1);
        row->addWidget(browseButton);
        layout->addWidget(folderBox);
    }

    if (m_kind == EnvDialogKind::Mox) {
        QGroupBox* sound = groupOf(this, ownText(9014));
        m_sound = checkIn(sound, ownText(9015));
        layout->addWidget(sound);
        QGroupBox* confirm = groupOf(this, ownText(9016));
        m_confirmSequence = checkIn(confirm, ownText(9017));
        m_confirmWaveform = checkIn(confirm, ownText(9018));
        layout->addWidget(confirm);
        QGroupBox* colours = groupOf(this, ownText(9019));
        m_resetColours = checkIn(colours, ownText(9020));
        layout->addWidget(colours);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(ownText(9021), this);
    setOkButton(ok);
    setCancelButton(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void CEnvDlg::toControls(const EnvDialogValues& v)
{
    // The values are normalised differently. Sequence separator and menu style check button 1 only
    // when the value is exactly 1, while monitor separator checks it for any non-zero value. A
    // value of 2 therefore checks button 1 for the monitor group but button 0 for the sequence
    // group.
    if (auto* b = m_sequenceSeparator->button(v.sequenceSeparator == 1 ? 1 : 0)) {
        b->setChecked(true);
    }
    if (auto* b = m_monitorSeparator->button(v.monitorSeparator != 0 ? 1 : 0)) {
        b->setChecked(true);
    }
    if (auto* b = m_menuStyle->button(v.classicMenu == 1 ? 1 : 0)) {
        b->setChecked(true);
    }
    m_extension->setEditText(v.monitorExtension);
    if (m_folder) {
        m_folder->setText(v.waveFolder);
    }
    if (m_sound) {
        m_sound->setChecked(v.runSounds != 0);
        m_confirmSequence->setChecked(v.confirmSequenceWrite != 0);
        m_confirmWaveform->setChecked(v.confirmWaveformWrite != 0);
        m_resetColours->setChecked(v.resetGraphColours != 0);
    }
}

EnvDialogValues CEnvDlg::fromControls() const
{
    // Starting from the stored copy keeps the fields this dialog does not show. A group with no
    // checked button gives checkedId -1, which is stored as 0.
    EnvDialogValues v = m_values;
    v.sequenceSeparator = m_sequenceSeparator->checkedId() == 1 ? 1 : 0;
    v.monitorSeparator = m_monitorSeparator->checkedId() == 1 ? 1 : 0;
    v.classicMenu = m_menuStyle->checkedId() == 1 ? 1 : 0;
    v.monitorExtension = m_extension->currentText();
    if (m_folder) {
        v.waveFolder = m_folder->text();
    }
    if (m_sound) {
        v.runSounds = m_sound->isChecked() ? 1 : 0;
        v.confirmSequenceWrite = m_confirmSequence->isChecked() ? 1 : 0;
        v.confirmWaveformWrite = m_confirmWaveform->isChecked() ? 1 : 0;
        v.resetGraphColours = m_resetColours->isChecked() ? 1 : 0;
    }
    return v;
}

QString CEnvDlg::browseForFolder(const QString& start)
{
    return QFileDialog::getExistingDirectory(this, ControlTexts::text(ControlTexts::ChooseFolder), start,
                                             QFileDialog::ShowDirsOnly);
}

void CEnvDlg::browse()
{
    // Only dialogs with a folder box have a browse button; the guard covers a direct call.
    if (!m_folder) {
        return;
    }
    const QString chosen = browseForFolder(m_folder->text());
    // A cancelled chooser returns an empty string, and the typed folder is kept.
    if (!chosen.isEmpty()) {
        m_folder->setText(chosen);
    }
}

void CEnvDlg::okRequested(bool okHasFocus)
{
    EnvDialogValues v = fromControls();
    const EnvDialogCheck::Outcome outcome =
        EnvDialogCheck::run(m_kind, v, m_initialFolder, okHasFocus, m_openSequenceSteps, Notifier::instance());
    // The extension is written back from v after the check, whatever the outcome.
    m_extension->setEditText(v.monitorExtension);
    if (outcome == EnvDialogCheck::Outcome::Close) {
        // The values are stored only on Close. For any other outcome the dialog stays open with
        // the user's entries as they are.
        m_values = v;
        accept();
    }
}

} // namespace ivra
