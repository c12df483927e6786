/*
 * Builds the monitor-file dialog of direct control, with a folder edit and a browse button, two
 * time-unit radios and four column-order lists, the fourth of which is hidden. The constructor
 * fills every control from the given choice. OnBrowse puts what browseForFolder returns into the
 * folder edit. okRequested reads all controls into a copy of the choice and asks that copy for a
 * refusal. A nonzero refusal shows its message and keeps the dialog open; otherwise the copy
 * becomes choice() and the dialog is accepted.
 */
#include "direct/gui/CDirectFolderDlg.h"

#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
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
    return str(StringTable::dialogKey(195, control));
}

} // namespace

CDirectFolderDlg::CDirectFolderDlg(const DirectFolderChoice& choice, QWidget* parent)
    : OkButtonDialog(parent), m_choice(choice)
{
    setWindowTitle(ownText(0));
    // By default the browser is the platform folder picker, started at the typed folder; it
    // returns an empty string when cancelled, which OnBrowse ignores.
    browseForFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, str(221), start, QFileDialog::ShowDirsOnly);
    };

    auto* folderBox = new QGroupBox(ownText(9001), this);
    auto* folderRow = new QHBoxLayout(folderBox);
    m_folder = new QLineEdit(folderBox);
    auto* folderLabel = new QLabel(ownText(9002), folderBox);
    folderLabel->setBuddy(m_folder);
    m_browse = new QPushButton(ownText(9003), folderBox);
    m_browse->setAccessibleName(ownText(9014));
    m_browse->setAutoDefault(false);
    // The folder takes the width: a usual path shows whole, the button stays
    // as wide as its text.
    m_folder->setMinimumWidth(m_folder->fontMetrics().averageCharWidth() * 64);
    m_browse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button's width is its caption's width plus 24 pixels of margin, so the row's extra width
    // goes to the folder edit.
    m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(m_browse->text()) + 24);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);

    auto* unitBox = new QGroupBox(ownText(9004), this);
    auto* unitRow = new QHBoxLayout(unitBox);
    m_timeUnit = new QButtonGroup(this);
    for (int unit = 0; unit < 2; ++unit) {
        auto* radio = new QRadioButton(ownText(9005 + unit), unitBox);
        m_timeUnit->addButton(radio, unit);
        unitRow->addWidget(radio);
    }

    auto* orderBox = new QGroupBox(ownText(9007), this);
    auto* orderGrid = new QGridLayout(orderBox);
    for (int column = 0; column < 4; ++column) {
        auto* box = new QComboBox(orderBox);
        // Every list holds three kinds and the fourth column holds a fourth, so kind 3 is valid
        // only in column 3.
        box->addItems({str(195), str(180), str(181)});
        if (column == 3) {
            box->addItem(str(183));
        }
        auto* label = new QLabel(ownText(9008 + column), orderBox);
        label->setBuddy(box);
        orderGrid->addWidget(label, column, 0);
        orderGrid->addWidget(box, column, 1);
        // The fourth column (power) belongs to series this dialog does not serve.
        label->setVisible(column < 3);
        box->setVisible(column < 3);
        // A kind the list does not hold (another series' column) shows the
        // column's own default, so OK never takes an empty choice.
        const int kind = choice.columns[std::size_t(column)];
        // For example, column 1 given kind 5 or -1 shows index 1.
        box->setCurrentIndex(kind >= 0 && kind < box->count() ? kind : column);
        m_columns[std::size_t(column)] = box;
    }

    QHBoxLayout* buttons = addOkCancelRow(ownText(9012), ownText(9013));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderBox);
    layout->addWidget(unitBox);
    layout->addWidget(orderBox);
    layout->addLayout(buttons);

    m_folder->setText(choice.folder);
    // A time unit other than 0 or 1 has no button, so no radio is checked and OK keeps the given
    // unit.
    if (QAbstractButton* unit = m_timeUnit->button(choice.timeUnit)) {
        unit->setChecked(true);
    }
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The focus starts on OK because okRequested checks and accepts only when OK has the focus.
    okButton()->setFocus();
}

void CDirectFolderDlg::OnBrowse()
{
    const QString chosen = browseForFolder(m_folder->text());
    if (!chosen.isEmpty()) {
        m_folder->setText(chosen);
    }
}

void CDirectFolderDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return; // Return in the edit or a list checks nothing
    }
    // The choice is edited as a copy, so a refused OK leaves choice() as it was given.
    DirectFolderChoice edited = m_choice;
    edited.folder = m_folder->text();
    edited.timeUnit = m_timeUnit->checkedId() >= 0 ? m_timeUnit->checkedId() : m_choice.timeUnit;
    for (int column = 0; column < 4; ++column) {
        // The hidden fourth list is read back as well; it still holds the index the constructor
        // gave it.
        edited.columns[std::size_t(column)] = m_columns[std::size_t(column)]->currentIndex();
    }
    if (const int refusal = edited.refusal()) {
        Notifier::instance().warning(str(refusal));
        return;
    }
    m_choice = edited;
    accept();
}

} // namespace ivra
