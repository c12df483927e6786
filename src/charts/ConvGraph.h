#pragma once
// The logic of the converter graph control: a table of up to 10000 points
// shown as a chart of point lines, two position markers (start and end) that
// the user drags or sets by double-clicking a point, the value tips, the
// settings of section "Graph4" and painting. The converter dialog is its host
// (ConverterGraphHost); the widget CPicCtl2 adds the window, mouse capture,
// cursor, menu and dialogs.

#include "charts/CLine.h"
#include "charts/CLineCtl2.h"
#include "charts/ChartHosts.h"
#include "charts/WinRect.h"

#include <QColor>
#include <QString>

#include <deque>

class QPainter;

namespace ivra {

class Profile;

struct ConvPointRow {
    QString endTime;  // written by LoadData
    QString value;    // "%.3f" from the converter
    QString stepTime; // "1" from the converter
    QString kind;     // "0" (Step) from the converter
    QString caption;  // text A of the line
};

class ConvGraph {
public:
    static constexpr int kMaxPoints = 10000;

    // Reads "bGridY" and "bGridX" of section "Graph4".
    ConvGraph();
    virtual ~ConvGraph();
    ConvGraph(const ConvGraph&) = delete;
    ConvGraph& operator=(const ConvGraph&) = delete;

    int pointCount = 0;
    ConvPointRow& point(int i);
    int markersShown = 1;
    CLine* draggedMarker = nullptr;
    CLine dragLine;
    int mode = 0;
    int speed = 0;
    int timeUnit = 1;
    CLineCtl2 layer;
    int pointReadout = 0;
    int compact = 0;
    WinRect clientRect;
    CLine runLine;
    QString tipText;
    int tipShown = 0;
    WinRect tipTextRect;
    WinRect tipBox;
    WinRect drawingRect;
    QColor colorArea{255, 255, 255};
    QColor colorLine{255, 0, 0};
    QColor colorAxis{0, 0, 0};
    QColor colorLineY{0, 0, 255};
    QColor colorLineCap{0, 255, 0};
    QColor colorGrid{240, 240, 240};
    int GridX = 5;
    int GridY = 5;
    int bGridX = 0;
    int bGridY = 0;
    QColor colorLineY1{255, 23, 255}; // start marker
    QColor colorLineY3{144, 71, 255}; // end marker
    int dottedX = 1;
    int dottedY = 1;

    void setHost(ConverterGraphHost* host) { m_host = host; }
    ConverterGraphHost* host() const { return m_host; }

    void SetupChart(const WinRect& client);
    void LoadData(int keepMarkers, int invalidateHostFlag, int slot = 0);

    // ----- Read-outs
    QString FormatAxisReadout(bool xAxis, double time, double value) const;
    QString FormatMarkerReadout(int markerIndex, double time) const;
    QString FormatStepReadoutWithCaption(const CLine& line) const;

    // ----- Mouse; each returns whether the cursor is to be the west-east arrows
    bool OnMouseMove(int x, int y);
    // True when a marker drag starts (the widget captures the mouse).
    bool OnLButtonDown(int x, int y);
    // Ends a drag; true when one was in progress.
    bool OnLButtonUp(int x, int y);
    enum class ClickKeys { None, Shift, Control, Both };
    void OnLButtonDblClk(int x, int y, ClickKeys keys);
    void ShowValueTip(const QString& text, QPoint at);
    WinRect DrawingRect(const WinRect& client) const;
    void Paint(QPainter& painter, const WinRect& client, const QColor& background);

    // ----- Menu commands
    void ToggleMarkers() { markersShown = markersShown ? 0 : 1; }
    void ToggleGridY() { bGridY = bGridY ? 0 : 1; }
    void ToggleGridX() { bGridX = bGridX ? 0 : 1; }
    // Stores the tick counts and rebuilds the grids (the values are not saved).
    void ApplyGridCount(int gridX, int gridY, int dotX, int dotY);
    // A new marker colour: kept, written to "Graph4" and shown by the host's lamp.
    void SetStartMarkerColor(const QColor& color);
    void SetEndMarkerColor(const QColor& color);

protected:
    virtual void invalidate() {}
    virtual void invalidateHost() {}

private:
    double DataAt(double time) const;
    void MoveMarker(CLine* marker, int position, int x, bool start);

    ConverterGraphHost* m_host = nullptr;
    Profile* m_profile = nullptr;
    std::deque<ConvPointRow> m_points;
};

} // namespace ivra
