/*
 * Implements the resizable dialog base. OnInitDialog runs from the first showEvent if it was not
 * called; it records the start geometry, adds a size grip and fixes the minimum size. AddControl
 * stores each control's rectangle and anchors in m_entries through ResizeAnchors::add, and
 * m_controls maps entry ids to guarded widget pointers. Each resizeEvent compares the new geometry
 * with m_lastClient, works out which edges were dragged and asks ResizeAnchors::place for every
 * control's new rectangle, applying them with updates suspended. fitLayout grows a layout-driven
 * dialog once at first show, and the placement pair stores and restores the outer frame in the
 * profile.
 */
#include "controls/CResizeDlg.h"

#include "controls/WindowPlacement.h"
#include "platform/Profile.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QSizeGrip>

namespace ivra {

namespace {

// Right and bottom become exclusive edges: a rectangle at (10, 20) of 30×40 gives right 40 and
// bottom 60, where QRect::right() would give 39.
AnchorRect toAnchor(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Builds the QRect from the anchor rectangle's left, top, width and height, the reverse of
// toAnchor.
QRect toQRect(const AnchorRect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

CResizeDlg::CResizeDlg(QWidget* parent) : OkButtonDialog(parent)
{
    // This is a floor until OnInitDialog replaces the minimum with the dialog's size at that
    // point.
    setMinimumSize(32, 32);
}

CResizeDlg::~CResizeDlg() = default;

QWidget* CResizeDlg::controlOf(const ResizeEntry& entry) const
{
    // An id outside m_controls, or a control already destroyed (the QPointer then yields null),
    // gives null, and resizeEvent skips such entries.
    return entry.id >= 0 && entry.id < m_controls.size() ? m_controls[entry.id].data() : nullptr;
}

void CResizeDlg::OnInitDialog()
{
    // Without this guard, the call from showEvent after an explicit call would add a second grip
    // and reset the initial geometry.
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    // Both references start equal, so the first resizeEvent measures its change against the
    // initial geometry.
    m_initialClient = m_lastClient = geometry();

    m_grip = new QSizeGrip(this);
    const QSize g = m_grip->sizeHint();
    // Puts the grip flush in the lower right corner; it is registered below with AnchorKind::Move
    // on every edge.
    m_grip->setGeometry(width() - g.width(), height() - g.height(), g.width(), g.height());
    if (m_triangularGrip) {
        // The mask keeps only the triangle below the diagonal from lower left to upper right, so
        // the grip is drawn and takes clicks only there.
        m_grip->setMask(
            QRegion(QPolygon({QPoint(0, g.height()), QPoint(g.width(), 0), QPoint(g.width(), g.height())})));
    }
    m_grip->raise();
    m_grip->show();
    AddControl(m_grip, AnchorKind::Move, AnchorKind::Move, AnchorKind::Move, AnchorKind::Move);

    // The size at this moment becomes the smallest the user can drag the dialog to.
    setMinimumSize(size());
    applyResizable();
}

void CResizeDlg::AddControl(QWidget* control, AnchorKind left, AnchorKind right, AnchorKind top, AnchorKind bottom,
                            int flags, double xRatio, double xGrowth, double yRatio, double yGrowth)
{
    if (!control) {
        return;
    }
    // A control already listed keeps its first index, so its entry id stays the same.
    int id = int(m_controls.indexOf(control));
    if (id < 0) {
        id = int(m_controls.size());
        m_controls.append(control);
    }
    ResizeEntry e;
    e.id = id;
    e.left = left;
    e.right = right;
    e.top = top;
    e.bottom = bottom;
    e.exclude = flags & Exclude;
    e.repaint = flags & Repaint;
    e.rect = toAnchor(control->geometry());
    e.xRatio = xRatio;
    e.xGrowth = xGrowth;
    e.yRatio = yRatio;
    e.yGrowth = yGrowth;
    ResizeAnchors::add(m_entries, e, width(), height());
}

void CResizeDlg::SetResizable(bool horizontal, bool vertical)
{
    m_horizontal = horizontal;
    m_vertical = vertical;
    if (m_initialised) {
        applyResizable();
    }
}

void CResizeDlg::applyResizable()
{
    // A fixed dimension is pinned by setting its maximum to its minimum; for example,
    // SetResizable(true, false) after a 400×300 start caps the height at 300.
    setMaximumWidth(m_horizontal ? QWIDGETSIZE_MAX : minimumWidth());
    setMaximumHeight(m_vertical ? QWIDGETSIZE_MAX : minimumHeight());
}

int CResizeDlg::UpdateControlRect(QWidget* control, const QRect* rect)
{
    // indexOf gives -1 for an unknown control, and the id >= 0 test then keeps it from matching
    // any entry, so the method returns -1.
    const int id = int(m_controls.indexOf(control));
    for (ResizeEntry& e : m_entries) {
        if (id >= 0 && e.id == id) {
            e.rect = toAnchor(rect ? *rect : control->geometry());
            return 0;
        }
    }
    return -1;
}

void CResizeDlg::showEvent(QShowEvent* event)
{
    // Runs OnInitDialog if the derived dialog has not, then fits the layout only on the first
    // showing, so later showings keep the user's size.
    OnInitDialog();
    if (!m_fitted) {
        m_fitted = true;
        fitLayout();
    }
    OkButtonDialog::showEvent(event);
}

void CResizeDlg::fitLayout()
{
    const QLayout* l = layout();
    if (l == nullptr) {
        return;
    }
    // WA_Resized is set once resize has been called, so an explicit size is the starting point
    // instead of the layout's preferred size.
    QSize wanted = testAttribute(Qt::WA_Resized) ? size() : l->totalSizeHint();
    if (const QScreen* s = screen()) {
        wanted = wanted.boundedTo(s->availableGeometry().size());
    }
    // The size is clamped to the screen first, then raised to the layout minimum and to the
    // present size, so the dialog never shrinks here. For example, a 700×500 hint on a 640×1000
    // area, with a 600×300 minimum and a 500×400 dialog, gives 640×500.
    wanted = wanted.expandedTo(l->totalMinimumSize()).expandedTo(size());
    if (wanted != size()) {
        resize(wanted);
        // The fitted size becomes the new minimum and the new initial geometry, which is the base
        // the anchors compute from.
        setMinimumSize(wanted);
        m_initialClient = geometry();
    }
}

void CResizeDlg::resizeEvent(QResizeEvent* event)
{
    OkButtonDialog::resizeEvent(event);
    // Before initialisation there is no reference geometry, and without entries there is nothing
    // to move, so m_lastClient also stays unchanged.
    if (!m_initialised || m_entries.isEmpty()) {
        return;
    }
    const QRect now = geometry();
    ResizeStep step;
    step.dw = now.width() - m_lastClient.width();
    step.dh = now.height() - m_lastClient.height();
    step.width = now.width();
    step.height = now.height();
    step.initialWidth = m_initialClient.width();
    step.initialHeight = m_initialClient.height();

    // The edge that moved while the opposite one stayed is the one dragged;
    // when both moved (maximising) the right and bottom edges count.
    DraggedEdges edges;
    // Dragging the left edge 20 pixels to the left changes left and width but not right, so left
    // is set; a width change with both sides moved marks right.
    if (step.dw != 0) {
        edges.left = now.left() != m_lastClient.left() && now.right() == m_lastClient.right();
        edges.right = !edges.left;
    }
    if (step.dh != 0) {
        edges.top = now.top() != m_lastClient.top() && now.bottom() == m_lastClient.bottom();
        edges.bottom = !edges.top;
    }
    if (edges.left || edges.right || edges.top || edges.bottom) {
        // Updates are suspended so that the controls move in one batch, without intermediate
        // repaints.
        setUpdatesEnabled(false);
        for (ResizeEntry& e : m_entries) {
            QWidget* w = controlOf(e);
            if (!w) {
                continue;
            }
            bool keepStored = false;
            const AnchorRect present = toAnchor(w->geometry());
            // place can ask, through keepStored, that the entry keep its stored rectangle instead
            // of taking the placed one.
            const AnchorRect placed = ResizeAnchors::place(e, present, edges, step, &keepStored);
            if (!keepStored) {
                e.rect = placed;
            }
            // A control already in its place gets no setGeometry call and no repaint.
            if (placed == present) {
                continue;
            }
            w->setGeometry(toQRect(placed));
            if (e.repaint) {
                w->update();
            }
        }
        setUpdatesEnabled(true);
    }
    // This is recorded even when no edge was found, so the next change is measured from this size.
    m_lastClient = now;
}

void CResizeDlg::SavePlacement(Profile& profile, const QString& word) const
{
    const WindowPlacement keys = WindowPlacement::forWord(word);
    int state = WindowPlacement::Normal;
    if (isMaximized()) {
        state = WindowPlacement::Maximised;
    }
    // The outer frame geometry is stored, so RestorePlacement has to subtract the frame to get the
    // client size.
    keys.write(profile, state, toAnchor(frameGeometry()));
}

void CResizeDlg::RestorePlacement(const Profile& profile, const QString& word)
{
    const WindowPlacement keys = WindowPlacement::forWord(word);
    if (keys.readState(profile) == WindowPlacement::Maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const AnchorRect r = keys.readRect(profile);
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    // On no screen the dialog keeps its own place; on one it is held to that
    // screen's area, whatever size the profile holds.
    QRect area;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* s : screens) {
        // Takes the first screen whose available area the stored rectangle overlaps.
        if (area.isEmpty() && overlaps(r, s->availableGeometry())) {
            area = s->availableGeometry();
        }
    }
    // When there are screens but none is overlapped, the stored place is dropped; when the screen
    // list is empty, area stays empty and goes to placeableRect as it is.
    if (area.isEmpty() && !screens.isEmpty()) {
        return;
    }
    const QRect placed = placeableRect(r, area, QSize(minimumWidth(), minimumHeight()));
    // The stored rectangle is the window's outer one; the frame is what the
    // window system adds around the client area, known once the window exists.
    if (!testAttribute(Qt::WA_WState_Created)) {
        // Creating the native window lets frameGeometry report the real frame size before the
        // first showing.
        create();
    }
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    move(placed.topLeft());
    // The client size is the stored outer size less the frame, never below the minimum: a stored
    // 800×600 with 16×39 of frame gives 784×561.
    resize(qMax(placed.width() - frameExtra.width(), minimumWidth()),
           qMax(placed.height() - frameExtra.height(), minimumHeight()));
}

} // namespace ivra
