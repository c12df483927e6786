/*
 * Shows the version box: the program icon, selectable product and version labels, a separator line
 * and an OK button, all in a fixed-size grid. The caption comes from the string table by dialog
 * key, while the product and version strings are fixed. A right double-click with exactly Shift
 * held shows, through the notifier, a line naming the running Qt version instead of passing the
 * event on.
 */
#include "shell/dialogs/CAboutDlg.h"

#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace ivra {

namespace {

// The dialog's caption (0) and labels in the language in use.
QString ownText(int control)
{
    return str(StringTable::dialogKey(100, control));
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : OkButtonDialog(parent)
{
    setWindowTitle(ownText(0));

    auto* icon = new QLabel(this);
    // Falls back to a standard style icon when the application has no window icon, so the icon
    // label is never empty.
    const QIcon appIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                              : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(32, 32));

    m_product = new QLabel(QStringLiteral("QX517-MOX Sequence Creation Software Ivra"), this);
    m_version = new QLabel(QStringLiteral("Version 6.0.1.0"), this);
    // The texts are selectable so the user can copy them.
    m_product->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    setOkButton(ok);

    auto* grid = new QGridLayout(this);
    // The icon spans the two text rows in column 0. The line and the button row span both columns.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_product, 0, 1);
    grid->addWidget(m_version, 1, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

QString CAboutDlg::productText() const
{
    return m_product->text();
}

QString CAboutDlg::versionText() const
{
    return m_version->text();
}

QString CAboutDlg::creditLine()
{
    // qVersion() gives the version of the Qt library in use at run time, not the one the program
    // was built against.
    return QStringLiteral("Ivra for Linux, built on Qt ") + QString::fromLatin1(qVersion()) + u'.';
}

void CAboutDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The modifiers must equal Shift exactly, so Shift+Ctrl does not trigger the credit line.
    // Every other double-click goes to the base class.
    if (event->button() == Qt::RightButton && event->modifiers() == Qt::ShiftModifier) {
        Notifier::instance().information(creditLine());
        event->accept();
        return;
    }
    OkButtonDialog::mouseDoubleClickEvent(event);
}

} // namespace ivra
