/*
 * Implements the image view as a scroll area over a CDiagramCtl. Zoom and line colour are loaded
 * from the profile on construction and written back on destruction. paintEvent scrolls and then
 * scales the diagram down by m_dMag. Each zoom change goes through ApplyZoom, which resets the
 * offsets, lays out the extents and asks for a rebuild through m_rebuild. diagramRebuilt, run
 * after a rebuild, may request one more rebuild with a larger top offset, guarded by
 * m_relayingOut.
 */
#include "views/CWaveEditVw.h"

#include "config/CommandIds.h"
#include "platform/Notifier.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"
#include "views/CMagDlg.h"
#include "views/DiagramPainter.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace ivra::views {

namespace {
const QString kZoomSection = QStringLiteral("Config5");
const QString kColorSection = QStringLiteral("Graph3");
} // namespace

CWaveEditVw::CWaveEditVw(Profile* profile, QWidget* parent) : QAbstractScrollArea(parent), m_profile(profile)
{
    if (m_profile != nullptr) {
        m_zoom.m_nZoom = m_profile->getInt(kZoomSection, QStringLiteral("m_nZoom"), 1);
        m_zoom.m_nMagIdx = m_profile->getInt(kZoomSection, QStringLiteral("m_nMagIdx"), 1);
        m_zoom.m_dMag = m_profile->getReal(kZoomSection, QStringLiteral("m_dMag"), 1.0);
        // A magnification outside 1..10, or a NaN read from the profile, resets to 1.
        if (!(m_zoom.m_dMag >= 1.0 && m_zoom.m_dMag <= 10.0))
            m_zoom.m_dMag = 1.0;
        m_diagram.m_colorLine =
            readColor(*m_profile, kColorSection, QStringLiteral("colorLineRun"), CDiagramCtl::initialLineColour());
    }
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(ImageZoom::kColumn);
    SetupExtents();
}

CWaveEditVw::~CWaveEditVw()
{
    if (m_profile != nullptr) {
        m_profile->writeInt(kZoomSection, QStringLiteral("m_nZoom"), m_zoom.m_nZoom);
        m_profile->writeInt(kZoomSection, QStringLiteral("m_nMagIdx"), m_zoom.m_nMagIdx);
        m_profile->writeReal(kZoomSection, QStringLiteral("m_dMag"), m_zoom.m_dMag, "%.6f");
        writeColor(*m_profile, kColorSection, QStringLiteral("colorLineRun"), m_diagram.m_colorLine);
    }
}

void CWaveEditVw::resetColours(Profile& profile)
{
    writeColor(profile, kColorSection, QStringLiteral("colorLineRun"), CDiagramCtl::initialLineColour());
}

void CWaveEditVw::takeInitialColours()
{
    m_diagram.m_colorLine = CDiagramCtl::initialLineColour();
    viewport()->update();
}

void CWaveEditVw::SetupExtents()
{
    // The area height restarts at 300 on each layout; diagramRebuilt grows it afterwards.
    m_height = 300;
    m_diagram.m_nColumnLength = m_zoom.separatorLength(m_nHeaderBase);
    updateScrollBars();
    viewport()->update();
}

void CWaveEditVw::updateScrollBars()
{
    const int w = viewport()->width();
    const int h = viewport()->height();
    QScrollBar* hs = horizontalScrollBar();
    // The range is the zoom's content width minus the visible width, never negative, so a viewport
    // wider than the content does not scroll.
    hs->setRange(0, std::max(0, m_zoom.viewportWidth() - w));
    // Pages by the largest whole number of columns that fit, at least one: with 120-pixel columns
    // a 500-pixel viewport pages by 480.
    hs->setPageStep(std::max(ImageZoom::kColumn, ImageZoom::kColumn * (w / ImageZoom::kColumn)));
    hs->setSingleStep(ImageZoom::kColumn);
    verticalScrollBar()->setRange(0, std::max(0, m_height - h));
    verticalScrollBar()->setPageStep(std::max(1, h));
}

void CWaveEditVw::diagramRebuilt()
{
    // The flag stops the call that the rebuild below may make back into this method from
    // requesting another rebuild, and makes that inner call skip the problem report.
    if (!m_relayingOut) {
        const int top = m_diagram.GetMinLevel();
        // A highest point at 20 or less triggers a rebuild shifted 50 beyond its magnitude: a
        // minimum level of -30 gives an offset of 80.
        if (top <= 20 && m_rebuild) {
            m_relayingOut = true;
            m_nLevelOffset = std::abs(top) + 50;
            m_rebuild(m_nLevelOffset);
            m_relayingOut = false;
            m_height = m_zoom.heightForOffset(m_nLevelOffset);
        }
    }
    // The lowest level is converted to view pixels: a maximum of 800 at m_dMag 2 gives 400, so a
    // 300 area grows to 500 and the column length to 1000.
    const int bottom = static_cast<int>(m_diagram.GetMaxLevel() / m_zoom.m_dMag);
    if (bottom > m_height) {
        m_height = bottom + 100;
        m_diagram.m_nColumnLength = 2 * m_height;
    }
    updateScrollBars();
    viewport()->update();
    // Only the outermost call reports problems.
    if (m_relayingOut)
        return;
    const QStringList problems = m_diagram.takeProblems();
    if (!problems.isEmpty()) {
        // Reported once per rebuild, after the current event, never while painting.
        QTimer::singleShot(0, this, [problems] { Notifier::instance().warning(problems.join(QLatin1Char('\n'))); });
    }
}

void CWaveEditVw::ApplyZoom()
{
    // Any earlier downward shift is discarded; layout and rebuild restart from offset 5 and header
    // base 1500.
    m_nLevelOffset = 5;
    m_nHeaderBase = 1500;
    SetupExtents();
    if (m_rebuild)
        m_rebuild(m_nLevelOffset);
    viewport()->update();
}

void CWaveEditVw::OnMagnification()
{
    CMagDlg dlg(m_zoom.m_nMagIdx, this);
    // A cancelled dialog leaves the zoom unchanged.
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_zoom.applyMagnification(dlg.index());
    ApplyZoom();
}

void CWaveEditVw::OnLineColor()
{
    const QColor c = QColorDialog::getColor(m_diagram.m_colorLine, this);
    // QColorDialog returns an invalid colour when cancelled.
    if (!c.isValid())
        return;
    m_diagram.m_colorLine = c;
    viewport()->update();
}

void CWaveEditVw::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const double scale = 1.0 / m_zoom.m_dMag;
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(scale, scale);
    // Converts the scroll position and viewport size back to diagram units, with +1 covering
    // truncation: at m_dMag 2, scroll 240 and width 500 give x 480 and width 1001.
    const QRect visible(static_cast<int>(horizontalScrollBar()->value() * m_zoom.m_dMag),
                        static_cast<int>(verticalScrollBar()->value() * m_zoom.m_dMag),
                        static_cast<int>(viewport()->width() * m_zoom.m_dMag) + 1,
                        static_cast<int>(viewport()->height() * m_zoom.m_dMag) + 1);
    paintDiagram(painter, m_diagram, visible);
}

void CWaveEditVw::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// paintEvent reads the scroll positions itself, so scrolling only repaints instead of moving the
// viewport's pixels.
void CWaveEditVw::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CWaveEditVw::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_zoom.toggle();
    ApplyZoom();
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CWaveEditVw::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // Each zoom item applies its ImageZoom command and then ApplyZoom; it shows checked when
    // m_nZoom equals the value passed alongside.
    const auto addZoom = [&](const QString& text, int zoomValue, ImageZoom::Command c) {
        QAction* a = menu.addAction(text, this, [this, c] {
            m_zoom.apply(c);
            ApplyZoom();
        });
        a->setCheckable(true);
        a->setChecked(m_zoom.m_nZoom == zoomValue);
    };
    addZoom(str(StringTable::commandKey(cmd::ImageZoom100)), 1, ImageZoom::Command::Zoom100);
    addZoom(str(StringTable::commandKey(cmd::ImageZoom75)), 2, ImageZoom::Command::Zoom75);
    addZoom(str(StringTable::commandKey(cmd::ImageZoom50)), 3, ImageZoom::Command::Zoom50);
    addZoom(str(StringTable::commandKey(cmd::ImageZoom25)), 4, ImageZoom::Command::Zoom25);
    QAction* mag =
        menu.addAction(str(StringTable::commandKey(cmd::ImageMagnification)), this, [this] { OnMagnification(); });
    mag->setCheckable(true);
    mag->setChecked(m_zoom.m_nZoom == 6);
    menu.addSeparator();
    menu.addAction(str(StringTable::commandKey(cmd::ImageLineColor)), this, [this] { OnLineColor(); });
    menu.exec(event->globalPos());
}

} // namespace ivra::views
