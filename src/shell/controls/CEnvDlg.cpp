/*
 * Shows and edits the environment settings in one of three layouts, chosen by EnvDialogKind. Every
 * kind builds the sequence and monitor file formats, the monitor extension and the menu style. Mox
 * and Narla add the waveform folder, and Mox adds the sound and safeguard checks and hides the
 * menu style. toControls fills the controls from EnvDialogValues, and fromControls reads them back
 * over a copy of m_values. okRequested runs EnvDialogCheck on the result and accepts only when it
 * answers Close. create picks the class to build from the machine kind.
 */
#include "shell/controls/CEnvDlg.h"

#include "platform/Notifier.h"
#include "shell/controls/CEnvDlg2.h"
#include "shell/controls/CEnvDlg3.h"
#include "shell/controls/ControlTexts.h"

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

QGroupBox* radioPair(QWidget* parent, const QString& title, const QString& first, const QString& second,
                     QButtonGroup*& group)
{
    // The box owns the button group. The two radios get ids 0 and 1, which toControls and
    // fromControls use as the stored values.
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
    // Assumes the box already has a layout, as groupOf and radioPair give it.
    box->layout()->addWidget(check);
    return check;
}

QGroupBox* groupOf(QWidget* parent, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

} // namespace

// The plain dialog is the Other kind, with -1 as the open sequence's step count.
CEnvDlg::CEnvDlg(const EnvDialogValues& values, QWidget* parent) : CEnvDlg(EnvDialogKind::Other, values, -1, parent)
{
}

CEnvDlg::CEnvDlg(EnvDialogKind kind, const EnvDialogValues& values, int openSequenceSteps, QWidget* parent)
    : OkButtonDialog(parent), m_kind(kind), m_values(values), m_initialFolder(values.waveFolder),
      m_openSequenceSteps(openSequenceSteps)
{
    // The controls must exist before toControls fills them.
    build();
    toControls(values);
}

std::unique_ptr<CEnvDlg> CEnvDlg::create(int machineKind, const EnvDialogValues& values, int openSequenceSteps,
                                         QWidget* parent)
{
    // Other, and any value outside the three cases, builds the plain dialog.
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
    setWindowTitle(ControlTexts::pick("環境設定", "Environment"));
    auto* layout = new QVBoxLayout(this);

    const QString sequenceTitle =
        m_kind == EnvDialogKind::Other
            ? ControlTexts::pick("シーケンスデータのファイル形式 (*.ivx)", "Sequence data file format (*.ivx)")
            : ControlTexts::pick("シーケンスデータ(*.ivx) のファイル形式", "Sequence data (*.ivx) file format");
    layout->addWidget(radioPair(this, sequenceTitle, ControlTexts::pick("タブ区切り(&T) ", "&Tab separated"),
                                ControlTexts::pick("カンマ区切り(&C)", "&Comma separated"), m_sequenceSeparator));

    QGroupBox* monitor =
        radioPair(this, ControlTexts::pick("モニタ出力データ のファイル形式", "Monitor output file format"),
                  ControlTexts::pick("タブ区切り(&A)", "T&ab separated"),
                  ControlTexts::pick("カンマ区切り(&S)", "Comma &separated"), m_monitorSeparator);
    auto* extRow = new QHBoxLayout;
    auto* extLabel = new QLabel(ControlTexts::pick("拡張子(&E):", "&Extension:"), monitor);
    m_extension = new QComboBox(monitor);
    m_extension->setEditable(true);
    // NoInsert keeps typed extensions out of the list, while currentText still returns what was
    // typed.
    m_extension->setInsertPolicy(QComboBox::NoInsert);
    m_extension->addItems({QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("log")});
    extLabel->setBuddy(m_extension);
    extRow->addWidget(extLabel);
    extRow->addWidget(m_extension, 1);
    // The cast holds because radioPair gave the box a QVBoxLayout.
    static_cast<QVBoxLayout*>(monitor->layout())->addLayout(extRow);
    layout->addWidget(monitor);

    m_menuGroup =
        radioPair(this, ControlTexts::pick("外観 (再起動後に有効)", "Appearance (after restart)"),
                  ControlTexts::pick("新しいメニュースタイル(&N)", "&New menu style"),
                  ControlTexts::pick("クラシックメニュースタイル(&O)", "Classic menu style (&O)"), m_menuStyle);
    layout->addWidget(m_menuGroup);
    // Hidden rather than omitted for Mox, so m_menuStyle always exists and toControls and
    // fromControls need no null check.
    m_menuGroup->setVisible(m_kind != EnvDialogKind::Mox);

    // m_folder stays null for Other, which toControls, fromControls and browse each test for.
    if (m_kind != EnvDialogKind::Other) {
        const QString folderTitle = m_kind == EnvDialogKind::Mox
                                        ? ControlTexts::pick("任意波形の保存フォルダ(&F)", "Arbitrary waveform &folder")
                                        : ControlTexts::pick("任意波形の保存フォルダ", "Arbitrary waveform folder");
        auto* folderBox = new QGroupBox(folderTitle, this);
        auto* row = new QHBoxLayout(folderBox);
        m_folder = new QLineEdit(folderBox);
        m_folder->setAccessibleName(ControlTexts::pick("任意波形の保存フォルダ", "Arbitrary waveform folder"));
        // Focus given to the box, as by the mnemonic in the Mox title, moves to the edit.
        folderBox->setFocusProxy(m_folder);
        auto* browseButton = new QPushButton(QStringLiteral("..."), folderBox);
        // Not auto-default, so focusing it does not make it the button Enter presses.
        browseButton->setAutoDefault(false);
        browseButton->setAccessibleName(ControlTexts::text(ControlTexts::ChooseFolder));
        connect(browseButton, &QPushButton::clicked, this, &CEnvDlg::browse);
        row->addWidget(m_folder, 1);
        row->addWidget(browseButton);
        layout->addWidget(folderBox);
    }

    // The four checks are made together, so a non-null m_sound means the other three exist as
    // well.
    if (m_kind == EnvDialogKind::Mox) {
        QGroupBox* sound = groupOf(this, ControlTexts::pick("サウンド", "Sound"));
        m_sound =
            checkIn(sound, ControlTexts::pick("実行状態を音で知らせる(&U)", "Annunciate the r&un state with sounds"));
        layout->addWidget(sound);
        QGroupBox* confirm = groupOf(this, ControlTexts::pick("操作ミス対策", "Safeguards"));
        m_confirmSequence =
            checkIn(confirm, ControlTexts::pick("シーケンスの書き込み時に、確認メッセージを表示する(&M)",
                                                "Confirm before writing a sequence (&M)"));
        m_confirmWaveform = checkIn(confirm, ControlTexts::pick("任意波形の書き込み時に、確認メッセージを表示する(&G)",
                                                                "Confirm before writing a waveform (&G)"));
        layout->addWidget(confirm);
        QGroupBox* colours = groupOf(this, ControlTexts::pick("すべてのグラフ色", "All graph colours"));
        m_resetColours = checkIn(colours, ControlTexts::pick("初期状態に戻す(&I)", "Reset to &initial colours"));
        layout->addWidget(colours);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(ControlTexts::pick("キャンセル", "Cancel"), this);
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
    // Only a value of 1 selects comma for the sequence format and classic for the menu style,
    // while any nonzero monitor separator selects comma. For example, 2 checks comma for the
    // monitor format but tab for the sequence format.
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
    // Starting from m_values keeps the fields this dialog has no control for.
    EnvDialogValues v = m_values;
    // With no radio checked, checkedId is -1, which stores 0.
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
    // ShowDirsOnly lists folders only; start is where the chooser opens.
    return QFileDialog::getExistingDirectory(this, ControlTexts::text(ControlTexts::ChooseFolder), start,
                                             QFileDialog::ShowDirsOnly);
}

void CEnvDlg::browse()
{
    if (!m_folder) {
        return;
    }
    const QString chosen = browseForFolder(m_folder->text());
    // An empty result, as on cancel, leaves the folder as it was.
    if (!chosen.isEmpty()) {
        m_folder->setText(chosen);
    }
}

void CEnvDlg::okRequested(bool okHasFocus)
{
    // The values are read fresh on each press, so edits made after a refused OK are taken into
    // account.
    EnvDialogValues v = fromControls();
    const EnvDialogCheck::Outcome outcome =
        EnvDialogCheck::run(m_kind, v, m_initialFolder, okHasFocus, m_openSequenceSteps, Notifier::instance());
    // Puts v's extension back in the box whether or not the dialog closes.
    m_extension->setEditText(v.monitorExtension);
    if (outcome == EnvDialogCheck::Outcome::Close) {
        // m_values changes only when the dialog closes, so a refused OK keeps the values the
        // dialog opened with.
        m_values = v;
        accept();
    }
}

} // namespace ivra
