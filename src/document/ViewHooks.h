#pragma once
// What other parts call on the two views of the open sequence. The views are
// widgets and live in another library; they implement these interfaces and
// attach themselves to the document, which hands them out through
// CMainDoc::GetGraphView and CMainDoc::GetGridView. The document itself never
// calls them: the views refresh each other, and the dialogs that change cells
// or settings call the same operations.

#include <QString>

namespace ivra {

class GraphViewHooks {
public:
    virtual ~GraphViewHooks() = default;
    // Rebuilds the chart from the cells; withDiagram also rebuilds the step diagram.
    virtual void RebuildChart(int sequence, bool withDiagram) = 0;
    virtual void RefreshSequence(int sequence) = 0;
    virtual void UpdateAxisTexts(int sequence) = 0;
    virtual void AppendStepLine(int row) = 0;
    virtual void OnAutoScaleRefresh() = 0;
};

class GridViewHooks {
public:
    virtual ~GridViewHooks() = default;
    virtual void FillSheet(int sequence) = 0;
    virtual void FillRow(int row, bool rebuild) = 0;
    virtual void RefreshTimes(int row) = 0;
    virtual void RemoveSheetRows(int first, int last) = 0; // 1-based
    virtual void RestoreCurrentCell() = 0;
    virtual void FocusCurrentCell() = 0;
    virtual void SetAllIntervals(const QString& interval, int sequence) = 0;
};

} // namespace ivra
