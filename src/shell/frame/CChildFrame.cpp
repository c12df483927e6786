/*
 * Each child window takes its title from the first line of its template string and is built
 * without a close button, with the system menu's Close disabled and its close event ignored until
 * allowClose() is called. SavePlacement() and RestorePlacement() go through a WindowPlacement
 * whose key and section depend on the kind. A restored normal rectangle is held to the MDI area, a
 * minimum size and the screen.
 */
#include "shell/frame/CChildFrame.h"

#include "controls/WindowPlacement.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>

namespace ivra {

namespace {

// The first part of the template's document string: the window's title.
QString templateTitle(CChildFrame::Kind kind)
{
    // The sheet uses string 135 and the graph 130; the text before the first newline is the title,
    // and a string without a newline is used whole.
    const QString docString = str(kind == CChildFrame::Kind::Sheet ? 135 : 130);
    return docString.section(u'\n', 0, 0);
}

WindowPlacement placementOf(const CChildFrame& frame)
{
    // Only the state key and the rectangle section are filled; the other two parts stay empty.
    return WindowPlacement(QString(), frame.stateKey(), frame.rectSection(), QString());
}

} // namespace

CChildFrame::CChildFrame(Kind kind, Profile& profile, QWidget* parent)
    : QMdiSubWindow(parent), m_kind(kind), m_profile(profile)
{
    setWindowTitle(templateTitle(kind));
    // The window is not deleted on close, so whoever closes it must delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // No close box: the document closes both windows together.
    setWindowFlags(flags());
    setWindowIcon(QApplication::windowIcon());
    // The system menu's Close is greyed out.
    if (QMenu* menu = systemMenu()) {
        for (QAction* a : menu->actions()) {
            // An action counts as Close by its standard shortcut or by a text containing "Close";
            // a translated label matches only by the shortcut.
            if (a->shortcut() == QKeySequence(QKeySequence::Close) || a->text().contains(QLatin1String("Close"))) {
                a->setEnabled(false);
            }
        }
    }
}

Qt::WindowFlags CChildFrame::flags()
{
    // CustomizeWindowHint with no close-button hint is what leaves out the close box.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinMaxButtonsHint;
}

QString CChildFrame::stateKey() const
{
    return m_kind == Kind::Sheet ? QStringLiteral("PosGrid") : QStringLiteral("PosGraph");
}

QString CChildFrame::rectSection() const
{
    return m_kind == Kind::Sheet ? QStringLiteral("Grid") : QStringLiteral("Graph");
}

int CChildFrame::SavePlacement()
{
    // Maximised is tested first, so a window that reports both states is saved as maximised.
    const int state = isMaximized()   ? WindowPlacement::Maximised
                      : isMinimized() ? WindowPlacement::Minimised
                                      : WindowPlacement::Normal;
    const QRect g = geometry();
    // The rectangle goes in as left, top, right, bottom: geometry at (10, 20) sized 300 x 200 is
    // written as {10, 20, 310, 220}.
    placementOf(*this).write(m_profile, state,
                             AnchorRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    return state;
}

void CChildFrame::RestorePlacement(int state)
{
    // The maximised and minimised states ignore the stored rectangle.
    if (state == WindowPlacement::Maximised) {
        showMaximized();
    } else if (state == WindowPlacement::Minimised) {
        showMinimized();
    } else {
        const AnchorRect r = placementOf(*this).readRect(m_profile);
        // The window is made normal first and only then given its rectangle.
        showNormal();
        // The area is the viewport's size placed at the origin, or an empty rectangle when the
        // window is in no MDI area.
        const QRect area = mdiArea() ? QRect(QPoint(0, 0), mdiArea()->viewport()->size()) : QRect();
        // Held to the screen: the area may be larger than its view, not than the screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The size is bounded by the screen's available size, or by a square of kMostPlacedExtent
        // when there is no screen.
        setGeometry(
            placeableRect(r, area, kMinimumPlacedSize,
                          screen ? screen->availableGeometry().size() : QSize(kMostPlacedExtent, kMostPlacedExtent)));
    }
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // Once allowClose() has set the flag, every later close goes through.
    if (!m_closeAllowed) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace ivra
