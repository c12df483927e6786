/*
 * Shows a GraphEditor's chart as a widget. The editor owns the chart's state and logic, and this
 * class passes mouse, key and command input to it, paints its layer, drag line and tip, and
 * answers its GraphHost calls: repaint, title, image diagram and waveform view. While the editor
 * reports a capture during a drag, the widget holds the mouse grab, and releaseEndedDrag gives it
 * back when a key or command ended the drag. Display flags and colours live in the editor's
 * GraphViewSettings and are written to the profile when one was given. The resolutions and the
 * always-step flag live in the document's ConfigSettings.
 */
#include "views/CGraphView.h"

#include "charts/ChartText.h"
#include "config/CommandIds.h"
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"
#include "views/CGraphScaleDlg.h"
#include "views/CWaveEditVw.h"
#include "views/SheetEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace ivra::views {

namespace {

// The first AdaptSequenceMenu call sets this, even a call with a null popup, and later calls then
// do nothing until resetMenuAdaptation clears it; every graph view shares it.
bool s_menuAdapted = false;

// Builds one of the four time-window arrows: it repeats while held and takes no focus, so clicking
// it leaves the keyboard focus where it was.
QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setAccessibleName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The arrow buttons are children of this widget, so Qt deletes them with it. The editor exists
// before the document is given it as its graph view, and the first layout waits for showEvent.
CGraphView::CGraphView(CMainDoc& doc, Profile* profile, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_profile(profile), m_minLeft(arrowButton(this, Qt::LeftArrow, str(703))),
      m_minRight(arrowButton(this, Qt::RightArrow, str(704))), m_maxLeft(arrowButton(this, Qt::LeftArrow, str(705))),
      m_maxRight(arrowButton(this, Qt::RightArrow, str(706)))
{
    m_editor = std::make_unique<GraphEditor>(doc, documentSettingsSource(doc), *this, profile);
    // Moves arrive without a pressed button too, so the editor can choose the cursor on hover.
    setMouseTracking(true);
    // OnDraw fills the whole client with white first, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 150);
    // The right arrow reports a negative change, as an up-down control's down arrow does.
    connect(m_minLeft, &QToolButton::clicked, this, [this] { m_editor->scrollTimeMin(1); });
    connect(m_minRight, &QToolButton::clicked, this, [this] { m_editor->scrollTimeMin(-1); });
    connect(m_maxLeft, &QToolButton::clicked, this, [this] { m_editor->scrollTimeMax(1); });
    connect(m_maxRight, &QToolButton::clicked, this, [this] { m_editor->scrollTimeMax(-1); });
    doc.attachGraphView(m_editor.get());
}

// Settings are saved only when a profile was given. The editor is detached from the document here,
// before the unique_ptr member destroys it after this body.
CGraphView::~CGraphView()
{
    if (m_profile != nullptr) {
        m_editor->display().saveOnClose(*m_profile);
        m_editor->display().saveScroll(*m_profile);
    }
    m_doc.detachGraphView(m_editor.get());
}

ConfigSettings* CGraphView::config() const
{
    // May be null; each use in runCommand and updateCommand checks it.
    return m_doc.context().settings;
}

// ----- GraphHost

void CGraphView::invalidate()
{
    update();
}
void CGraphView::setTitle(const QString& title)
{
    setWindowTitle(title);
}

CDiagramCtl* CGraphView::imageDiagram()
{
    // The image view is looked up through the setter's function on each call and may not exist;
    // the result is null when no function was set or the function returns null.
    CWaveEditVw* view = m_imageView ? m_imageView() : nullptr;
    return view != nullptr ? &view->diagram() : nullptr;
}

void CGraphView::diagramRebuilt()
{
    if (CWaveEditVw* view = m_imageView ? m_imageView() : nullptr)
        view->diagramRebuilt();
}

WaveViewLink* CGraphView::waveView()
{
    return m_waveView ? m_waveView() : nullptr;
}

// ----- Layout and painting

void CGraphView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // initialUpdate runs only on the first show, with the client rectangle the widget has then;
    // later shows skip it.
    if (!m_initialised) {
        m_initialised = true;
        m_editor->initialUpdate(rect());
    }
}

void CGraphView::placeSpinButtons()
{
    // Under the time captions (drawn 8 pixels below the plot, whose bottom
    // is 40 pixels above the client's), with a gap, and inside the client.
    const QRect r = rect();
    // Example: a 300-pixel-high client and a 12-pixel caption font give captionBottom 300 - 40 + 8
    // + 12 = 280 and top min(282, 285) = 282. A 20-pixel font would give 290, clamped to 285 so
    // the 15-pixel buttons stay inside. The min pair sits at x 41 and 56, the max pair 84 and 69
    // pixels from the right edge.
    const int captionBottom = r.bottom() + 1 - 40 + 8 + QFontMetrics(charttext::captionFont(this), this).height();
    const int top = std::min(captionBottom + 2, r.bottom() + 1 - 15);
    m_minLeft->setGeometry(r.left() + 41, top, 15, 15);
    m_minRight->setGeometry(r.left() + 56, top, 15, 15);
    m_maxLeft->setGeometry(r.right() + 1 - 84, top, 15, 15);
    m_maxRight->setGeometry(r.right() + 1 - 69, top, 15, 15);
}

void CGraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSpinButtons();
    // The editor gets the new client rectangle after the buttons move. If the document's grid view
    // is a SheetEditor, its caption is refreshed too.
    m_editor->setClientRect(rect());
    if (GridViewHooks* grid = m_doc.GetGridView())
        if (auto* sheet = dynamic_cast<SheetEditor*>(grid))
            sheet->UpdateCaption();
}

void CGraphView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Only the damaged area reaches the screen, although OnDraw paints the whole client.
    p.setClipRect(event->rect());
    OnDraw(p, false);
}

void CGraphView::OnDraw(QPainter& p, bool printing)
{
    // The drawing order sets the stacking: area, grids, Y lines, zero line, axes, steps, then the
    // drag line and the tip on top. The zero line is drawn in the Y-line colour whether or not Y
    // lines are shown.
    p.fillRect(rect(), Qt::white);
    CLineCtl& layer = m_editor->layer();
    const GraphViewSettings& d = m_editor->display();
    layer.DrawArea(p, d.colorArea);
    if (d.bGridY)
        layer.DrawGridY(p, d.colorGrid);
    if (d.bGridX)
        layer.DrawGridX(p, d.colorGrid);
    if (d.bLineY)
        layer.DrawYLines(p, d.colorLineY);
    layer.DrawZeroLine(p, d.colorLineY);
    layer.DrawAxes(p, d.colorAxis);
    layer.DrawSteps(p, d.colorLine);
    m_editor->dragLine().Draw(p, d.colorLineCap);
    if (m_editor->tipShown() && !printing) {
        QFont font = p.font();
        font.setPointSize(9);
        p.setFont(font);
        // The tip box is sized from the text in a 9-point font and placed by GraphEditor::tipRect
        // against the widget's width; the frame is drawn around the filled box.
        const QSize textSize = p.fontMetrics().size(Qt::TextSingleLine, m_editor->tipText());
        const QRect box = GraphEditor::tipRect(textSize, m_editor->tipAnchor(), width());
        p.fillRect(box, QColor(255, 255, 220));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, m_editor->tipText());
        p.drawRect(box.adjusted(-1, -1, 0, 0));
    }
}

void CGraphView::OnFilePrint(bool withDialog)
{
    // Printing goes through the shared ViewPrinting instance with this view as the page source, so
    // the page is drawn by OnDraw with printing set.
    ViewPrinting::instance().OnFilePrint(*this, window(), withDialog);
}

void CGraphView::OnFilePrintPreview()
{
    ViewPrinting::instance().OnFilePrintPreview(*this, window());
}

// ----- Keys: F5 refreshes the automatic scale, Ctrl+C and Ctrl+Insert copy the
// chart; they reach the view before the main window's accelerators.

namespace {
bool isGraphKey(const QKeyEvent* key)
{
    // Only the Control flag is tested, so Ctrl+Shift+C still matches, and F5 matches with any
    // modifiers.
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    return key->key() == Qt::Key_F5 || (ctrl && (key->key() == Qt::Key_C || key->key() == Qt::Key_Insert));
}
} // namespace

bool CGraphView::event(QEvent* event)
{
    // Accepting ShortcutOverride makes Qt deliver these keys to keyPressEvent instead of firing a
    // matching shortcut elsewhere.
    if (event->type() == QEvent::ShortcutOverride && isGraphKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    if (!isGraphKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_F5)
        OnAutoScaleRefresh();
    else
        OnCopyChart();
    // F5 rebuilds the chart, and a rebuild can end a drag while the mouse is still grabbed.
    releaseEndedDrag();
}

void CGraphView::releaseEndedDrag()
{
    // A rebuild in the middle of a drag (F5, a command) ends the drag; the
    // mouse goes back to the other windows with it.
    if (!m_editor->hasCapture() && QWidget::mouseGrabber() == this) {
        // The editor no longer has a capture, but the grab is still this widget's, so the editor
        // ended the drag on its own.
        releaseMouse();
        unsetCursor();
    }
}

// ----- Mouse

void CGraphView::applyCursor(GraphCursor c)
{
    // Maps the editor's cursor choice to a Qt cursor; Arrow clears the widget cursor rather than
    // setting one.
    switch (c) {
    case GraphCursor::SizeNS:
        setCursor(Qt::SizeVerCursor);
        break;
    case GraphCursor::SizeWE:
        setCursor(Qt::SizeHorCursor);
        break;
    case GraphCursor::Cross:
        setCursor(Qt::CrossCursor);
        break;
    case GraphCursor::Arrow:
        unsetCursor();
        break;
    }
}

void CGraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_editor->doubleClick(event->position().toPoint().x(), event->position().toPoint().y());
    // Not QWidget's handling: it would run a button press, which drops the selection.
    event->accept();
}

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // The editor returns the cursor for the press. The mouse is grabbed only when the press
        // started a drag, so moves outside the widget still reach the editor.
        applyCursor(m_editor->buttonDown(p.x(), p.y()));
        if (m_editor->hasCapture())
            grabMouse();
    }
    QWidget::mousePressEvent(event);
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Every move, with or without a pressed button, lets the editor pick the cursor and carry a
    // drag on.
    applyCursor(m_editor->mouseMove(p.x(), p.y()));
    QWidget::mouseMoveEvent(event);
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_editor->hasCapture()) {
        // The grab is released before the editor finishes the drag. The releaseEndedDrag call
        // after it covers releases of other buttons after the editor has dropped its capture.
        releaseMouse();
        const QPoint p = event->position().toPoint();
        m_editor->buttonUp(p.x(), p.y());
        unsetCursor();
    }
    releaseEndedDrag();
    QWidget::mouseReleaseEvent(event);
}

void CGraphView::leaveEvent(QEvent* event)
{
    // The tip belongs to the mouse over the chart (a drag keeps it).
    if (!m_editor->hasCapture() && m_editor->tipShown()) {
        m_editor->hideTip();
        update();
    }
    QWidget::leaveEvent(event);
}

// ----- Commands and menus

void CGraphView::OnScale()
{
    // The dialog starts from the editor's current scale values. Cancel leaves them unchanged; OK
    // applies the values the dialog read and checked.
    CGraphScaleDlg dlg(m_editor->scaleValues(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_editor->applyScale(dlg.values());
}

void CGraphView::OnCopyChart()
{
    // grab() renders the widget through paintEvent, so the copy shows the chart as on screen,
    // including the arrow buttons and the value tip if it is shown.
    const QPixmap image = grab(rect());
    QApplication::clipboard()->setPixmap(image);
}

void CGraphView::toggle(int& flag, const char* key)
{
    // A nonzero flag becomes 0 and zero becomes 1. The display setting under key is written to the
    // profile, and the chart is repainted.
    flag = flag ? 0 : 1;
    if (m_profile != nullptr)
        m_editor->display().writeInt(*m_profile, key);
    update();
}

void CGraphView::chooseColor(QColor& color, const char* key)
{
    // An invalid colour means the dialog was cancelled, and then the colour and the profile are
    // left alone.
    const QColor c = QColorDialog::getColor(color, this);
    if (!c.isValid())
        return;
    color = c;
    if (m_profile != nullptr)
        writeColor(*m_profile, GraphViewSettings::section(), QString::fromLatin1(key), c);
    update();
}

bool CGraphView::onCommand(int command)
{
    // Any command can rebuild the chart in the middle of a drag, so the grab is checked after each
    // one.
    const bool handled = runCommand(command);
    releaseEndedDrag();
    return handled;
}

bool CGraphView::runCommand(int command)
{
    GraphViewSettings& d = m_editor->display();
    ConfigSettings* cfg = config();
    switch (command) {
    case cmd::GraphRamp:
        OnTransition(1);
        return true;
    case cmd::GraphStep:
        OnTransition(0);
        return true;
    case cmd::GraphDelete:
        OnDeleteStep();
        return true;
    case cmd::GraphScale:
        OnScale();
        return true;
    case cmd::GraphAutoScale:
        OnAutoScaleRefresh();
        return true;
    case cmd::EditCopy:
        OnCopyChart();
        return true;
    case cmd::FilePrint:
    case cmd::FilePrintDirect:
        OnFilePrint(command == cmd::FilePrint);
        return true;
    case cmd::FilePrintPreview:
        OnFilePrintPreview();
        return true;
    case cmd::GraphLineY:
        toggle(d.bLineY, "bLineY");
        return true;
    case cmd::GraphGridY:
        toggle(d.bGridY, "bGridY");
        return true;
    case cmd::GraphGridX:
        toggle(d.bGridX, "bGridX");
        return true;
    case cmd::ColorArea:
        chooseColor(d.colorArea, "colorArea");
        return true;
    case cmd::ColorLine:
        chooseColor(d.colorLine, "colorLine");
        return true;
    case cmd::ColorRunLine:
        chooseColor(d.colorLineCap, "colorLineCap");
        return true;
    case cmd::ColorLineY:
        chooseColor(d.colorLineY, "colorLineY");
        return true;
    case cmd::ColorAxis:
        chooseColor(d.colorAxis, "colorAxis");
        return true;
    case cmd::ColorGrid:
        chooseColor(d.colorGrid, "colorGrid");
        return true;
    case cmd::GraphAlwaysStep:
        // The flag flips between 0 and 1 in the shared ConfigSettings; nothing is written to the
        // profile here.
        if (cfg != nullptr)
            cfg->display.m_nOnlyStep = cfg->display.m_nOnlyStep ? 0 : 1;
        return true;
    default:
        break;
    }
    // The time commands are the base id and the next three, and the stored value is the offset
    // minus one: the base stores -1, base+1 stores 0 and base+3 stores 2. The five value commands
    // store -1 to 3 the same way.
    if (command >= cmd::GraphTimeResolution && command <= cmd::GraphTimeResolution + 3) {
        if (cfg != nullptr)
            cfg->display.m_nResolutionTime = command - cmd::GraphTimeResolution - 1;
        return true;
    }
    if (command >= cmd::GraphValueResolution && command <= cmd::GraphValueResolution + 4) {
        if (cfg != nullptr)
            cfg->display.m_nResolutionValue = command - cmd::GraphValueResolution - 1;
        return true;
    }
    return false;
}

bool CGraphView::updateCommand(int command, CommandState& state)
{
    const GraphViewSettings& d = m_editor->display();
    const ConfigSettings* cfg = config();
    // The ramp and step items are checked according to the selected line's kind, which is read
    // only when the editor enables transitions.
    const CLine* sel = m_editor->selection();
    const auto check = [&state](bool on) {
        state.checkable = true;
        state.checked = on;
    };
    switch (command) {
    case cmd::GraphRamp:
    case cmd::GraphStep:
        state.enabled = m_editor->transitionEnabled();
        check(state.enabled && sel->kind == (command == cmd::GraphRamp ? LineKind::Ramp : LineKind::Step));
        return true;
    case cmd::GraphDelete:
        state.enabled = sel != nullptr && m_editor->selectionIsStep();
        return true;
    case cmd::GraphLineY:
        check(d.bLineY != 0);
        return true;
    case cmd::GraphGridY:
        check(d.bGridY != 0);
        return true;
    case cmd::GraphGridX:
        check(d.bGridX != 0);
        return true;
    case cmd::GraphAlwaysStep:
        // The item shows checked while m_nOnlyStep is zero.
        check(cfg != nullptr && cfg->display.m_nOnlyStep == 0);
        return true;
    // These commands are always handled and leave state as the caller set it.
    case cmd::GraphScale:
    case cmd::GraphAutoScale:
    case cmd::EditCopy:
    case cmd::FilePrint:
    case cmd::FilePrintDirect:
    case cmd::FilePrintPreview:
    case cmd::ColorArea:
    case cmd::ColorLine:
    case cmd::ColorRunLine:
    case cmd::ColorLineY:
    case cmd::ColorAxis:
    case cmd::ColorGrid:
        return true;
    default:
        break;
    }
    // A resolution item is checked when the stored value equals its offset minus one, which is the
    // same mapping runCommand uses to store it.
    if (command >= cmd::GraphTimeResolution && command <= cmd::GraphTimeResolution + 3) {
        check(cfg != nullptr && cfg->display.m_nResolutionTime == command - cmd::GraphTimeResolution - 1);
        return true;
    }
    if (command >= cmd::GraphValueResolution && command <= cmd::GraphValueResolution + 4) {
        check(cfg != nullptr && cfg->display.m_nResolutionValue == command - cmd::GraphValueResolution - 1);
        return true;
    }
    return false;
}

void CGraphView::fillMenu(QMenu& menu)
{
    // The texts come from the string table; the sub-popups are numbered after menu 134's first popup.
    const auto add = [this](QMenu& m, int command) {
        // Each action's enabled and checked state is read once, from updateCommand, when the menu
        // is built. Triggering it goes through onCommand, so the drag check follows.
        CommandState state;
        updateCommand(command, state);
        QAction* a = m.addAction(str(StringTable::commandKey(command)), this, [this, command] { onCommand(command); });
        // The action carries its command number as data.
        a->setData(command);
        a->setEnabled(state.enabled);
        a->setCheckable(state.checkable);
        a->setChecked(state.checked);
    };
    add(menu, cmd::GraphRamp);
    add(menu, cmd::GraphStep);
    add(menu, cmd::GraphDelete);
    menu.addSeparator();
    add(menu, cmd::GraphLineY);
    add(menu, cmd::GraphGridY);
    add(menu, cmd::GraphGridX);
    add(menu, cmd::GraphScale);
    QMenu* colors = menu.addMenu(str(StringTable::popupKey(134, 1))); // "色"
    for (int c : {cmd::ColorArea, cmd::ColorLine, cmd::ColorRunLine, cmd::ColorLineY, cmd::ColorAxis, cmd::ColorGrid})
        add(*colors, c);
    QMenu* time = menu.addMenu(str(StringTable::popupKey(134, 2))); // "時間間隔の分解能"
    // Four time items and five value items, matching the ranges runCommand accepts.
    for (int v = 0; v < 4; ++v)
        add(*time, cmd::GraphTimeResolution + v);
    QMenu* value = menu.addMenu(str(StringTable::popupKey(134, 3))); // "設定値の分解能"
    for (int v = 0; v < 5; ++v)
        add(*value, cmd::GraphValueResolution + v);
    add(menu, cmd::GraphAlwaysStep);
    menu.addSeparator();
    add(menu, cmd::EditCopy);
    add(menu, cmd::GraphAutoScale);
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillMenu(menu);
    // exec blocks until the menu closes; the menu and its actions are destroyed on return.
    menu.exec(event->globalPos());
}

void CGraphView::AdaptSequenceMenu(QMenu* popup)
{
    // Only the first call after start or after resetMenuAdaptation edits anything.
    if (s_menuAdapted)
        return;
    s_menuAdapted = true;
    if (popup == nullptr)
        return;
    // removeAt ignores a position past the end, so a shorter popup loses fewer items.
    const auto removeAt = [popup](int position) {
        const QList<QAction*> actions = popup->actions();
        if (position < actions.size())
            popup->removeAction(actions.at(position));
    };
    // Each removal shifts the later actions up. The two removals at 5 take original indices 5 and
    // 6 (zero-based), and position 8 then holds original index 10.
    removeAt(5); // the separator
    removeAt(5); // continuous-sequence editing
    removeAt(8); // waveform options
    const QList<QAction*> actions = popup->actions();
    // The action now at position 5, originally at index 7, is given the protection-settings
    // command and its text from the string table.
    if (actions.size() > 5) {
        actions.at(5)->setData(cmd::SeqsEditOrProtect);
        actions.at(5)->setText(str(148));
    }
}

void CGraphView::resetMenuAdaptation()
{
    s_menuAdapted = false;
}

} // namespace ivra::views
