/*
 * Edits the graph's scale settings. The constructor puts each value into a line edit with an
 * up-down control, an accessible name and increase and decrease texts, then lays them out in an
 * X-axis box and a Y-axis box. OnOK collects the texts and has GraphScaleValues parse them, then
 * check the combined values. Only when both pass does it store them in m_values and accept.
 */
#include "views/CGraphScaleDlg.h"

#include "controls/UpDownButtons.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra::views {

namespace {

using Field = GraphScaleValues::Field;

// Texts of the dialog's own labels; the ones without a control of their own
// use numbers above the controls'.
constexpr int kXAxis = 9001;
constexpr int kYAxis = 9002;
constexpr int kAutomatic = 9003;
constexpr int kCancel = 9004;
constexpr int kIncrease = 9005; // "%sを増やす"
constexpr int kDecrease = 9006; // "%sを減らす"

// Looks up texts by this dialog's key and the control number; 0 gives the window title.
QString text(int control)
{
    return str(StringTable::dialogKey(135, control));
}

// A label's text as an accessible name: without its mnemonic and colon.
QString plain(QString label)
{
    // Every ampersand is removed, including a doubled one.
    label.remove(QLatin1Char('&'));
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' ')))
        label.chop(1);
    return label;
}

QString real(double v)
{
    // The %g format drops trailing zeros, so 2.50 shows as 2.5.
    return num::sprintf("%g", v);
}

// Each edit: its accessible name, its text, and its up-down control's range.
struct EditSpec {
    Field field;
    int nameControl;
    bool nameIsLabel; // the name is a label's text with its mnemonic and colon
    int low;
    int high;
};

// low and high are the up-down control's range: only ValueMin may go below 0, down to -100, and
// the tick counts stay within 1..100.
constexpr EditSpec kEdits[] = {
    {GraphScaleValues::TimeMax, 1003, false, 0, 999999999},
    {GraphScaleValues::ValueMax, 1004, false, 0, 999999999},
    {GraphScaleValues::ValueMin, 1005, false, -100, 999999999},
    {GraphScaleValues::TimeMin, 1006, true, 0, 999999999},
    {GraphScaleValues::XTicks, 1010, true, 1, 100},
    {GraphScaleValues::YTicks, 1011, true, 1, 100},
    {GraphScaleValues::ScrollStep, 1012, true, 1, 999999999},
    {GraphScaleValues::ScrollWidth, 1013, true, 1, 999999999},
};

} // namespace

CGraphScaleDlg::CGraphScaleDlg(const GraphScaleValues& v, QWidget* parent)
    : OkButtonDialog(parent), m_values(v), m_autoTimeMax(new QCheckBox(text(1007), this)),
      m_autoValueMax(new QCheckBox(text(1008), this)), m_autoValueMin(new QCheckBox(text(1009), this)),
      m_xDotted(new QCheckBox(text(1214), this)), m_yDotted(new QCheckBox(text(1215), this))
{
    setWindowTitle(text(0));
    // Listed in field order so that texts[e.field] finds each value; the tick counts print as
    // integers.
    const GraphScaleValues::Texts texts{real(v.timeMax),
                                        real(v.valueMax),
                                        real(v.valueMin),
                                        real(v.timeMin),
                                        num::sprintf("%d", v.xTicks),
                                        num::sprintf("%d", v.yTicks),
                                        real(v.scrollStep),
                                        real(v.scrollWidth)};
    for (const EditSpec& e : kEdits) {
        const QString name = e.nameIsLabel ? plain(text(e.nameControl)) : text(e.nameControl);
        auto* edit = new QLineEdit(texts[e.field], this);
        edit->setAccessibleName(name);
        m_edits[e.field] = edit;
        // The increase and decrease texts put the edit's name into their format strings.
        m_upDowns[e.field] =
            new UpDownButtons(edit, e.low, e.high, num::format(text(kIncrease).toUtf8().constData(), {name}),
                              num::format(text(kDecrease).toUtf8().constData(), {name}), this);
    }
    m_autoTimeMax->setChecked(v.autoTimeMax);
    m_autoValueMax->setChecked(v.autoValueMax);
    m_autoValueMin->setChecked(v.autoValueMin);
    m_xDotted->setChecked(v.xDotted);
    m_yDotted->setChecked(v.yDotted);
    xTicksEdit()->setToolTip(str(590));
    yTicksEdit()->setToolTip(str(590));

    // One row: the check or label, the edit and its up-down control.
    const auto row = [this](QGridLayout* grid, int r, QWidget* head, Field field) {
        grid->addWidget(head, r, 0);
        grid->addWidget(m_edits[field], r, 1);
        grid->addWidget(m_upDowns[field], r, 2);
    };
    const auto label = [this](int control, Field field) {
        auto* l = new QLabel(text(control), this);
        // The buddy makes the label's mnemonic move focus to its edit.
        l->setBuddy(m_edits[field]);
        return l;
    };
    auto* xBox = new QGroupBox(text(kXAxis), this);
    auto* xGrid = new QGridLayout(xBox);
    xGrid->addWidget(new QLabel(text(kAutomatic), xBox), 0, 0);
    row(xGrid, 1, m_autoTimeMax, GraphScaleValues::TimeMax);
    row(xGrid, 2, label(1006, GraphScaleValues::TimeMin), GraphScaleValues::TimeMin);
    row(xGrid, 3, label(1010, GraphScaleValues::XTicks), GraphScaleValues::XTicks);
    xGrid->addWidget(m_xDotted, 4, 1);
    auto* line = new QFrame(xBox);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    xGrid->addWidget(line, 5, 0, 1, 3);
    row(xGrid, 6, label(1012, GraphScaleValues::ScrollStep), GraphScaleValues::ScrollStep);
    row(xGrid, 7, label(1013, GraphScaleValues::ScrollWidth), GraphScaleValues::ScrollWidth);

    auto* yBox = new QGroupBox(text(kYAxis), this);
    auto* yGrid = new QGridLayout(yBox);
    yGrid->addWidget(new QLabel(text(kAutomatic), yBox), 0, 0);
    row(yGrid, 1, m_autoValueMax, GraphScaleValues::ValueMax);
    row(yGrid, 2, m_autoValueMin, GraphScaleValues::ValueMin);
    row(yGrid, 3, label(1011, GraphScaleValues::YTicks), GraphScaleValues::YTicks);
    yGrid->addWidget(m_yDotted, 4, 1);
    // The stretch keeps the Y rows at the top, since the Y box has fewer rows than the X box.
    yGrid->setRowStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(xBox);
    boxes->addWidget(yBox, 0, Qt::AlignTop);
    layout->addLayout(boxes);
    layout->addLayout(addOkCancelRow(QStringLiteral("OK"), text(kCancel)));

    // Typing a range value switches its automatic flag off.
    connect(timeMaxEdit(), &QLineEdit::textEdited, m_autoTimeMax, [this] { m_autoTimeMax->setChecked(false); });
    connect(valueMaxEdit(), &QLineEdit::textEdited, m_autoValueMax, [this] { m_autoValueMax->setChecked(false); });
    connect(valueMinEdit(), &QLineEdit::textEdited, m_autoValueMin, [this] { m_autoValueMin->setChecked(false); });
}

void CGraphScaleDlg::OnOK()
{
    // Works on a copy so that rejected input leaves m_values unchanged.
    GraphScaleValues v = m_values;
    GraphScaleValues::Texts texts;
    for (const EditSpec& e : kEdits)
        texts[e.field] = m_edits[e.field]->text();
    QString message;
    // read returns the first field it cannot parse and fills the message; focus and selection then
    // go to that edit, and the dialog stays open.
    if (const std::optional<Field> bad = v.read(texts, message)) {
        Notifier::instance().warning(message);
        m_edits[*bad]->setFocus(Qt::OtherFocusReason);
        m_edits[*bad]->selectAll();
        return;
    }
    // The check boxes are copied only after every text has been read.
    v.autoTimeMax = m_autoTimeMax->isChecked();
    v.autoValueMax = m_autoValueMax->isChecked();
    v.autoValueMin = m_autoValueMin->isChecked();
    v.xDotted = m_xDotted->isChecked();
    v.yDotted = m_yDotted->isChecked();
    // check tests the whole set; on a problem no edit gets focus and the dialog stays open.
    const QString problem = v.check();
    if (!problem.isEmpty()) {
        Notifier::instance().warning(problem);
        return;
    }
    m_values = v;
    accept();
}

void CGraphScaleDlg::okRequested(bool okHasFocus)
{
    // When OK does not have focus, the request is ignored.
    if (okHasFocus)
        OnOK();
}

} // namespace ivra::views
