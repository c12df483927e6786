#include "views/CGraphScaleDlg.h"

#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra::views {

namespace {

// Texts of the dialog's own labels; the ones without a control of their own
// use numbers above the controls'.
constexpr int kXAxis = 9001;
constexpr int kYAxis = 9002;
constexpr int kAutomatic = 9003;
constexpr int kCancel = 9004;

QString text(int control)
{
    return str(StringTable::dialogKey(135, control));
}

// A label's text as an accessible name: without its mnemonic and colon.
QString plain(QString label)
{
    label.remove(QLatin1Char('&'));
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' ')))
        label.chop(1);
    return label;
}

QLineEdit* numberEdit(QWidget* parent, const QString& name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setAccessibleName(name);
    return e;
}

QString real(double v)
{
    return num::sprintf("%g", v);
}

} // namespace

CGraphScaleDlg::CGraphScaleDlg(const GraphScaleValues& v, QWidget* parent)
    : OkButtonDialog(parent), m_timeMax(numberEdit(this, text(1003), real(v.timeMax))),
      m_timeMin(numberEdit(this, plain(text(1006)), real(v.timeMin))),
      m_valueMax(numberEdit(this, text(1004), real(v.valueMax))),
      m_valueMin(numberEdit(this, text(1005), real(v.valueMin))),
      m_xTicks(numberEdit(this, plain(text(1010)), num::sprintf("%d", v.xTicks))),
      m_yTicks(numberEdit(this, plain(text(1011)), num::sprintf("%d", v.yTicks))),
      m_scrollStep(numberEdit(this, plain(text(1012)), real(v.scrollStep))),
      m_scrollWidth(numberEdit(this, plain(text(1013)), real(v.scrollWidth))),
      m_autoTimeMax(new QCheckBox(text(1007), this)), m_autoValueMax(new QCheckBox(text(1008), this)),
      m_autoValueMin(new QCheckBox(text(1009), this)), m_xDotted(new QCheckBox(text(1214), this)),
      m_yDotted(new QCheckBox(text(1215), this))
{
    setWindowTitle(text(0));
    m_autoTimeMax->setChecked(v.autoTimeMax);
    m_autoValueMax->setChecked(v.autoValueMax);
    m_autoValueMin->setChecked(v.autoValueMin);
    m_xDotted->setChecked(v.xDotted);
    m_yDotted->setChecked(v.yDotted);
    m_xTicks->setToolTip(str(590));
    m_yTicks->setToolTip(str(590));

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* xBox = new QGroupBox(text(kXAxis), this);
    auto* xGrid = new QGridLayout(xBox);
    xGrid->addWidget(new QLabel(text(kAutomatic), xBox), 0, 0);
    xGrid->addWidget(m_autoTimeMax, 1, 0);
    xGrid->addWidget(m_timeMax, 1, 1);
    xGrid->addWidget(label(text(1006), m_timeMin), 2, 0);
    xGrid->addWidget(m_timeMin, 2, 1);
    xGrid->addWidget(label(text(1010), m_xTicks), 3, 0);
    xGrid->addWidget(m_xTicks, 3, 1);
    xGrid->addWidget(m_xDotted, 4, 1);
    xGrid->addWidget(label(text(1012), m_scrollStep), 5, 0);
    xGrid->addWidget(m_scrollStep, 5, 1);
    xGrid->addWidget(label(text(1013), m_scrollWidth), 6, 0);
    xGrid->addWidget(m_scrollWidth, 6, 1);

    auto* yBox = new QGroupBox(text(kYAxis), this);
    auto* yGrid = new QGridLayout(yBox);
    yGrid->addWidget(new QLabel(text(kAutomatic), yBox), 0, 0);
    yGrid->addWidget(m_autoValueMax, 1, 0);
    yGrid->addWidget(m_valueMax, 1, 1);
    yGrid->addWidget(m_autoValueMin, 2, 0);
    yGrid->addWidget(m_valueMin, 2, 1);
    yGrid->addWidget(label(text(1011), m_yTicks), 3, 0);
    yGrid->addWidget(m_yTicks, 3, 1);
    yGrid->addWidget(m_yDotted, 4, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(text(kCancel), this);
    setOkButton(ok);
    setCancelButton(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(xBox);
    boxes->addWidget(yBox);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // Typing a range value switches its automatic flag off.
    connect(m_timeMax, &QLineEdit::textEdited, m_autoTimeMax, [this] { m_autoTimeMax->setChecked(false); });
    connect(m_valueMax, &QLineEdit::textEdited, m_autoValueMax, [this] { m_autoValueMax->setChecked(false); });
    connect(m_valueMin, &QLineEdit::textEdited, m_autoValueMin, [this] { m_autoValueMin->setChecked(false); });
}

GraphScaleValues CGraphScaleDlg::values() const
{
    GraphScaleValues v;
    v.timeMax = num::toDouble(m_timeMax->text());
    v.timeMin = num::toDouble(m_timeMin->text());
    v.valueMax = num::toDouble(m_valueMax->text());
    v.valueMin = num::toDouble(m_valueMin->text());
    v.autoTimeMax = m_autoTimeMax->isChecked();
    v.autoValueMax = m_autoValueMax->isChecked();
    v.autoValueMin = m_autoValueMin->isChecked();
    v.xTicks = num::isNumber(m_xTicks->text()) ? num::toInt(m_xTicks->text()) : 0;
    v.yTicks = num::isNumber(m_yTicks->text()) ? num::toInt(m_yTicks->text()) : 0;
    v.xDotted = m_xDotted->isChecked();
    v.yDotted = m_yDotted->isChecked();
    v.scrollStep = num::toDouble(m_scrollStep->text());
    v.scrollWidth = num::toDouble(m_scrollWidth->text());
    return v;
}

void CGraphScaleDlg::OnOK()
{
    const QString problem = values().check();
    if (!problem.isEmpty()) {
        Notifier::instance().warning(problem);
        return;
    }
    accept();
}

void CGraphScaleDlg::okRequested(bool okHasFocus)
{
    if (okHasFocus)
        OnOK();
}

} // namespace ivra::views
