/*
 * Builds the tick-count dialog as two identical groups, one per axis, and moves the four public
 * members in and out of them. exec first copies the members into the controls. OK then reads them
 * back through DoDataExchange(true), which changes no member unless both counts parse within
 * range. All captions come from the string table's entries for dialog 189.
 */
#include "charts/gui/CGridScale.h"

#include "charts/ChartFrame.h"
#include "charts/ChartText.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

// Texts of the dialog; the ones without a control of their own use numbers
// above the controls'.
constexpr int kXAxis = 9001;
constexpr int kYAxis = 9002;
constexpr int kCancel = 9004;
constexpr int kIncrease = 9005;
constexpr int kDecrease = 9006;

// Looks up the caption that dialog 189 keeps for a control number; the constructor passes 0 for
// the window title.
QString text(int control)
{
    return str(StringTable::dialogKey(189, control));
}

} // namespace

QWidget* CGridScale::makeGroup(const QString& title, const QString& label, CEditTips*& edit, QCheckBox*& check,
                               const QString& checkText, const QString& editName)
{
    auto* group = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(group);
    auto* caption = new QLabel(label, group);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit = new CEditTips(group);
    edit->setObjectName(editName);
    // The label's '&' mnemonic marker is removed so the accessible name reads as plain text.
    edit->setAccessibleName(QString(label).remove(u'&'));
    edit->CreateTip();
    edit->SetTipText(str(charttext::CountRangeTip));
    edit->SetRange(kGridCountMin, kGridCountMax);
    // With the label as buddy, its mnemonic moves the focus to the edit box.
    caption->setBuddy(edit);
    check = new QCheckBox(checkText, group);
    row->addWidget(caption);
    row->addWidget(edit);
    // The buttons share the edit box's range, so stepping cannot leave the range that
    // DoDataExchange later enforces.
    row->addWidget(new UpDownButtons(edit, kGridCountMin, kGridCountMax, text(kIncrease), text(kDecrease), group));
    row->addWidget(check);
    return group;
}

CGridScale::CGridScale(QWidget* parent) : OkButtonDialog(parent)
{
    setWindowTitle(text(0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeGroup(text(kXAxis), text(1010), m_editX, m_checkX, text(1214), QStringLiteral("edit1010")));
    layout->addWidget(makeGroup(text(kYAxis), text(1011), m_editY, m_checkY, text(1215), QStringLiteral("edit1011")));
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(text(kCancel), this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setOkButton(ok);
    setCancelButton(cancel);
}

int CGridScale::exec()
{
    // The controls must show the caller's values before the dialog opens; otherwise they would
    // keep whatever the last run left.
    DoDataExchange(false);
    return OkButtonDialog::exec();
}

bool CGridScale::DoDataExchange(bool save)
{
    if (!save) {
        DialogExchange::writeInt(m_editX, m_nCountX);
        DialogExchange::writeInt(m_editY, m_nCountY);
        m_checkX->setChecked(m_bDotX != 0);
        m_checkY->setChecked(m_bDotY != 0);
        return true;
    }
    // Both counts go into locals first, so a bad Y count also leaves m_nCountX unchanged.
    int x = 0;
    int y = 0;
    if (!DialogExchange::readInt(m_editX, x, kGridCountMin, kGridCountMax) ||
        !DialogExchange::readInt(m_editY, y, kGridCountMin, kGridCountMax)) {
        return false;
    }
    m_nCountX = x;
    m_nCountY = y;
    m_bDotX = m_checkX->isChecked() ? 1 : 0;
    m_bDotY = m_checkY->isChecked() ? 1 : 0;
    return true;
}

void CGridScale::okRequested(bool okHasFocus)
{
    // A failed read keeps the dialog open and the members as they were.
    if (okHasFocus && DoDataExchange(true)) {
        accept();
    }
}

} // namespace ivra
