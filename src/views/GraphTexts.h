#pragma once
// Texts of the graph view: axis captions and units by mode and time unit, the
// value tips, and the formats and bounds with which dragged and drawn values
// and times become document cells.

#include "views/ViewSettings.h"

#include <QString>

namespace ivra::views::graph {

QString valueUnit(const ViewSettings& s);
QString timeUnit(const ViewSettings& s);
const char* timeAxisFormat(const ViewSettings& s);
const char* valueMaxFormat(const ViewSettings& s);
const char* valueMinFormat(const ViewSettings& s, double valueMin);

// The caption beside the value axis: the initial values of a Sov (both, by
// mode) or a Tiv (the mode's), the limit of a kind whose run has one (Duv3w,
// Kev, Lom, Zok); empty for the others.
QString extraCaption(const ViewSettings& s);

// Tip parts.
QString valueTip(double v, const ViewSettings& s);
QString timeTip(double t, const ViewSettings& s, bool interval = false);
QString endAndIntervalTip(double end, double interval, const ViewSettings& s);
QString lineTip(int index, double value, double duration, const ViewSettings& s);
QString newStepTip(double end, double value, double duration, const ViewSettings& s);

// Format of a value cell written by a drag or a drawn step: the kind's value
// format (Duv4w: by its decimal places).
inline const char* valueCellFormat(const ViewSettings& s)
{
    return valueFormatOf(s);
}
// Rounds v to the given decimals (0..3) by printing it; other decimals keep v.
double roundTo(double v, int decimals);

// A dragged step time: its cell text, or an empty text when it is out of range.
QString dragTimeText(double t, const ViewSettings& s);
// The smallest step time a drawn step may have.
double minimumStepTime(const ViewSettings& s);
// Cell format of the end and step time of a drawn step.
const char* drawnTimeFormat(const ViewSettings& s);
// How many steps a sequence may hold.
int stepLimit(const ViewSettings& s);

} // namespace ivra::views::graph
