/*
 * Draws a step sequence as a line chart in one of several slots, each slot with a layer of its
 * own. Rows are first copied into the per-slot step table by CopySequence or CopySequenceFromSeqs.
 * LoadSlot or LoadSlotFromSeqs then writes running end times, can set the time and value range
 * with their labels, and turns each row into a CLine that starts where the previous one ended.
 * Mouse moves hit-test the displayed slot and format a value tip from mode, speed, time unit and
 * machine kind, while a timer moves a run line across the time axis. Painting keeps the background
 * and the finished picture as images, keyed by fingerprints of what they show.
 */
#include "charts/SeqGraph.h"

#include "charts/CLineCtl3.h"
#include "charts/ChartEnvironment.h"
#include "charts/ChartText.h"
#include "charts/NiceCeiling.h"
#include "charts/PixelMath.h"
#include "config/ConfigSettings.h"
#include "document/StepColumn.h"
#include "document/StepTable.h"
#include "document/WaveNames.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ivra {

namespace {

// Profile section that holds the settings, the fixed value bounds and the bValueMax/bValueMin
// flags.
const QString kGraphSection = QStringLiteral("Graph");

QString label(int id)
{
    return str(id);
}

} // namespace

// Every slot gets a layer of the same class. The Waveform variant uses fixed defaults and never
// reads the profile. The Sequence variant loads settings only when a profile exists, which matches
// the save in the destructor.
SeqGraph::SeqGraph(Variant variant) : m_variant(variant)
{
    const ChartEnvironment& env = ChartEnvironment::current();
    m_profile = env.profile;
    for (auto& l : m_layers) {
        if (variant == Variant::Waveform) {
            l = std::make_unique<CLineCtl3>();
        } else {
            l = std::make_unique<CLineCtl>();
        }
    }
    if (variant == Variant::Waveform) {
        settings = SeqGraphSettings::waveformDefaults();
    } else if (m_profile != nullptr) {
        settings.load(*m_profile, kGraphSection);
    }
}

// Only slot 0 has its steps removed here. The settings are written back only for the variant that
// read them.
SeqGraph::~SeqGraph()
{
    layer(0).RemoveAllSteps();
    if (m_variant == Variant::Sequence && m_profile != nullptr) {
        settings.save(*m_profile, kGraphSection);
    }
}

// The slot is clamped rather than checked, so -1 reaches slot 0 and kSlots reaches the last slot,
// and indexing never leaves the array.
CLineCtl& SeqGraph::layer(int slot)
{
    return *m_layers[static_cast<std::size_t>(std::clamp(slot, 0, kSlots - 1))];
}

const CLineCtl& SeqGraph::layer(int slot) const
{
    return *m_layers[static_cast<std::size_t>(std::clamp(slot, 0, kSlots - 1))];
}

double SeqGraph::NiceCeiling(double x)
{
    return ivra::NiceCeiling(x);
}

double SeqGraph::RoundUpDigits(double x, int digits)
{
    return ivra::RoundUpDigits(x, digits);
}

// ----- Filling and building

int SeqGraph::CopySequence(const StepTable& cells, int slot)
{
    // Both slot and row count are clamped. Rows past the new count keep their old text, but
    // stepCount hides them from every loop that uses table.count.
    const int s = std::clamp(slot, 0, kSlots - 1);
    const int count = std::clamp(cells.stepCount(), 0, StepTable::RowCount);
    table.stepCount[s] = count;
    for (int i = 0; i < count; ++i) {
        GraphStepRow& r = table.row(s, i);
        r.value = cells.cell(i, StepColumn::Value);
        r.stepTime = cells.cell(i, StepColumn::Interval);
        r.transition = cells.cell(i, StepColumn::Transition);
        r.waveNumber = cells.cell(i, StepColumn::Wave);
        r.column6 = cells.cell(i, StepColumn::Trigger);
        r.startValue = cells.cell(i, StepColumn::RampStart);
        table.acFlag(i) = cells.cell(i, StepColumn::AcOn);
    }
    // Mode, speed and time unit are captured at copy time. ComputeRangeOf, the run line and every
    // readout use these stored values, not the live environment.
    const ChartEnvironment& env = ChartEnvironment::current();
    mode = env.mode();
    speed = env.speed();
    timeUnit = env.unit();
    return 1;
}

int SeqGraph::CopySequenceFromSeqs(const ChainStepSource& source)
{
    // This path always fills slot 0. The ramp-start and trigger cells are cleared so that values
    // from an earlier fill cannot reach ComputeRangeOf, BuildSlot or FormatIntervalText.
    const int count = std::clamp(source.stepCount(), 0, GraphStepTable::kMaxSteps);
    table.stepCount[0] = count;
    mode = source.mode();
    speed = source.speed();
    timeUnit = source.timeUnit();
    for (int i = 0; i < count; ++i) {
        GraphStepRow& r = table.row(0, i);
        r.value = source.value(i);
        r.stepTime = source.stepTime(i);
        r.transition = source.transition(i);
        r.waveNumber = source.waveNumber(i);
        r.startValue.clear();
        r.column6.clear();
    }
    return 1;
}

// Both flags start at 1, which means automatic. Only ask == 1 reads the stored flags. With any
// other ask, ValueMax and ValueMin are read but never applied, because a bound is written to the
// layers only when its flag is not 1.
void SeqGraph::LoadValueRange(int ask)
{
    double vmax = 8.0;
    double vmin = 0.0;
    bValueMax = 1;
    bValueMin = 1;
    if (m_profile != nullptr) {
        // The scale dialog takes any number: held to what its edits take.
        vmax = m_profile->getReal(kGraphSection, QStringLiteral("ValueMax"), 8.0, -limitrange::kMostValue,
                                  limitrange::kMostValue);
        vmin = m_profile->getReal(kGraphSection, QStringLiteral("ValueMin"), 0.0, -limitrange::kMostValue,
                                  limitrange::kMostValue);
        if (ask == 1) {
            bValueMax = m_profile->getInt(kGraphSection, QStringLiteral("bValueMax"), 1);
            bValueMin = m_profile->getInt(kGraphSection, QStringLiteral("bValueMin"), 1);
        }
    }
    // A fixed bound holds for every slot, not only the first.
    for (auto& l : m_layers) {
        if (bValueMax != 1) {
            l->range.valueMax = vmax;
        }
        if (bValueMin != 1) {
            l->range.valueMin = vmin;
        }
    }
}

// Line style and grid counts come from the settings; the same call serves SetupChart and
// ApplyGridCount.
void SeqGraph::ApplyGrids(CLineCtl& l) const
{
    l.dottedX = settings.bDotGridX2;
    l.dottedY = settings.bDotGridY2;
    l.BuildGridY(settings.GridY2);
    l.BuildGridX(settings.GridX2);
}

// The flags are read again with their current values as defaults, so a missing profile entry
// leaves them unchanged.
void SeqGraph::SetupChart(const WinRect& client)
{
    if (m_profile != nullptr) {
        bValueMax = m_profile->getInt(kGraphSection, QStringLiteral("bValueMax"), bValueMax);
        bValueMin = m_profile->getInt(kGraphSection, QStringLiteral("bValueMin"), bValueMin);
    }
    clientRect = client;
    const double init = ChartEnvironment::current().publishInitialValue();
    // Every slot gets the rectangle and the grids, so that a slot the run
    // dialog switches to looks like the first one.
    for (auto& l : m_layers) {
        l->SetPlotRect(client, init);
        ApplyGrids(*l);
    }
}

// The settings are updated first, because ApplyGrids reads the counts from them, not from the
// arguments.
void SeqGraph::ApplyGridCount(int gridX, int gridY, int dottedX, int dottedY)
{
    settings.GridX2 = gridX;
    settings.GridY2 = gridY;
    settings.bDotGridX2 = dottedX;
    settings.bDotGridY2 = dottedY;
    for (auto& l : m_layers) {
        ApplyGrids(*l);
    }
    invalidate();
}

// Slot 0 starts at the environment's initial value, which may set inForce. A later slot starts at
// the last value of the slot before it, so chained slots join up. If slot 0's last row holds
// "5.0", slot 1 starts at 5.0. An empty previous slot gives 0, and inForce stays false for every
// slot above 0.
double SeqGraph::InitialValueForSlot(int slot, bool* inForce) const
{
    *inForce = false;
    if (slot == 0) {
        return ChartEnvironment::current().initialValueOrZero(inForce);
    }
    const int previous = slot - 1;
    const int count = table.count(previous);
    return count > 0 ? num::toDouble(table.row(previous, count - 1).value) : 0.0;
}

// End times are running sums of the step times, written back as text with three decimals. Step
// times 1.5, 2 and 0.25 give "1.500", "3.500" and "3.750". This must come before ComputeRange,
// which takes the total from the last row's end time, and before BuildSlot, which reads each end
// time.
void SeqGraph::LoadSlot(int autoRange, int invalidateHostFlag, int slot)
{
    const int s = std::clamp(slot, 0, kSlots - 1);
    layer(s).RemoveAllSteps();
    double t = 0.0;
    for (int i = 0; i < table.count(s); ++i) {
        GraphStepRow& r = table.row(s, i);
        t += num::toDouble(r.stepTime);
        r.endTime = num::fixed(t, 3);
    }
    if (autoRange == 1) {
        ComputeRange(s);
    }
    bool inForce = false;
    const double init = InitialValueForSlot(s, &inForce);
    BuildSlot(s, init, false, true);
    if (invalidateHostFlag == 1) {
        invalidateHost();
    }
}

// Existing CLine objects are reused, extras are trimmed and missing ones are appended, so steps
// and yLines stay the same length. Each step is one unit long and ends at k + 1. values must hold
// at least count entries. Points are kept when a step already has two, and only a fresh step gets
// empty ones before LayoutSteps runs.
void SeqGraph::LoadUnitSteps(int slot, const int* values, int count)
{
    CLineCtl& l = layer(slot);
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, GraphStepTable::kMaxSteps));
    if (l.steps.size() > n) {
        l.steps.resize(n);
    }
    if (l.yLines.size() > n) {
        l.yLines.resize(n);
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (k == l.steps.size()) {
            l.AppendStep(std::make_unique<CLine>());
        }
        CLine& s = *l.steps[k];
        s.index = static_cast<int>(k) + 1;
        s.value = values[k];
        s.duration = 1.0;
        s.endTime = static_cast<double>(k) + 1.0;
        s.kind = LineKind::Step;
        s.startValue = 0.0;
        s.selected = 0;
        s.pen = LinePen{};
        s.textA.clear();
        s.textB.clear();
        if (!s.HasTwoPoints()) {
            s.SetPoints(QPoint(), QPoint());
        }
        if (k == l.yLines.size()) {
            l.AddYLine(s);
        } else {
            CLine& y = *l.yLines[k];
            y.duration = s.duration;
            y.endTime = s.endTime;
            y.value = s.value;
        }
    }
    l.LayoutSteps();
    l.UpdateAppendArea();
}

void SeqGraph::LoadSlotFromSeqs(int autoRange, int invalidateHostFlag)
{
    layer(0).RemoveAllSteps();
    const int kind = ChartEnvironment::current().machineKind;
    // Speed 1 on Duv4w keeps three decimals, and everything else keeps one. Step times 1.04 and 2
    // end at "3.040" or at "3.0". BuildSlot parses this text, so the lines end on the rounded
    // times.
    const char* fmt = speed == 1 && kind == MachineKind::Duv4w ? "%.3f" : "%.1f";
    double t = 0.0;
    for (int i = 0; i < table.count(0); ++i) {
        GraphStepRow& r = table.row(0, i);
        t += num::toDouble(r.stepTime);
        r.endTime = num::sprintf(fmt, t);
    }
    if (autoRange == 1) {
        ComputeRangeFromSeqs();
    }
    BuildSlot(0, ChartEnvironment::current().initialValueOrZero(), true, false);
    if (invalidateHostFlag == 1) {
        invalidateHost();
    }
}

// The caption is written first. Each row then becomes a CLine, and the first one starts at (0,
// initialValue).
void SeqGraph::BuildSlot(int s, double initialValue, bool chained, bool writeCaption)
{
    const ChartEnvironment& env = ChartEnvironment::current();
    CLineCtl& l = layer(s);
    if (writeCaption) {
        switch (env.machineKind) {
        case MachineKind::Sov:
        case MachineKind::Tiv:
        case MachineKind::Mox:
            break;
        case MachineKind::Duv4w: {
            // A missing range callback counts as -1 for current and 0 for voltage. Current -1
            // clears the caption.
            const int current = env.runCurrentRange ? env.runCurrentRange() : -1;
            const int voltage = env.runVoltageRange ? env.runVoltageRange() : 0;
            if (current == -1) {
                l.texts.extra.clear();
            } else {
                // "電流レンジ:H,電圧レンジ:L"
                const char* const c = current == 3 ? "H" : current == 2 ? "M" : "L";
                l.texts.extra = num::sprintf("%s:%s,%s:%s", str(charttext::CurrentRangeText), c,
                                             str(charttext::VoltageRangeText), voltage == 2 ? "H" : "L");
            }
            break;
        }
        case MachineKind::Narla:
            l.texts.extra.clear();
            break;
        default: {
            const ProtectionSettings& p = env.config().protection;
            if (env.mode() == 0) {
                l.texts.extra = num::sprintf("%s:%.3f[A]", label(charttext::LimitCurrText), p.LimitCurr);
            } else if (env.mode() == 1) {
                l.texts.extra = num::sprintf("%s:%.3f[V]", label(charttext::LimitVoltText), p.LimitVolt);
            } else {
                l.texts.extra.clear();
            }
            break;
        }
        }
    }
    // The row's own ramp-start cell is used only by the Waveform variant, or for an unchained
    // build with ramp starts switched on. Otherwise a step starts at the previous step's value,
    // and the first one starts at 0.
    const bool rampColumn = m_variant == Variant::Waveform || (!chained && env.rampStartValues() == 1);
    QPoint p = l.ValueToPoint(0.0, initialValue);
    double previousEnd = 0.0;
    double previousValue = 0.0;
    for (int i = 0; i < table.count(s); ++i) {
        const GraphStepRow& r = table.row(s, i);
        auto line = std::make_unique<CLine>();
        line->value = num::toDouble(r.value);
        line->duration = num::toDouble(r.stepTime);
        line->endTime = num::toDouble(r.endTime);
        // A transition of exactly 1 makes a ramp; any other text, including an empty one, makes a
        // step.
        line->kind = num::toInt(r.transition) == 1 ? LineKind::Ramp : LineKind::Step;
        line->textA = r.waveNumber;
        line->startValue = rampColumn ? num::toDouble(r.startValue) : previousValue;
        line->textB = table.acFlag(i);
        // On Mox, unchained, each line starts at (previous end time, its start value) instead of
        // at the previous line's end. The first line therefore starts at time 0 from its own start
        // value.
        if (!chained && env.machineKind == MachineKind::Mox) {
            p = l.ValueToPoint(previousEnd, line->startValue);
        }
        // The layer takes ownership of the line and returns the stored object. Its end point
        // becomes the start of the next row, which keeps the polyline continuous.
        CLine* added = l.AppendStepFrom(std::move(line), p);
        l.AddYLine(*added);
        l.UpdateAppendArea();
        previousEnd = added->endTime;
        previousValue = added->value;
        p = added->End();
    }
}

void SeqGraph::ComputeRange(int slot)
{
    const int s = std::clamp(slot, 0, kSlots - 1);
    bool inForce = false;
    const double init = InitialValueForSlot(s, &inForce);
    // The Waveform variant ignores ramp starts in the range and keeps the default formatting for
    // the minimum label.
    ComputeRangeOf(s, init, inForce, m_variant == Variant::Waveform, nullptr);
}

void SeqGraph::ComputeRangeFromSeqs()
{
    bool inForce = false;
    const double init = ChartEnvironment::current().initialValueOrZero(&inForce);
    // The chained path never counts ramp starts, and it always prints the minimum with three
    // decimals.
    ComputeRangeOf(0, init, inForce, true, "%.3f");
}

void SeqGraph::ComputeRangeOf(int s, double init, bool inForce, bool valuesOnly, const char* minFormat)
{
    const ChartEnvironment& env = ChartEnvironment::current();
    CLineCtl& l = layer(s);
    // The maximum starts at the initial value and the minimum at 0, unless a forced initial value
    // is negative. Slot 0 without force starts the maximum at 0. Slot 1 and up start it at the
    // previous slot's last value. With values 2 and 4.2 on slot 0, m = 4.2, the ceiling is 6 and n
    // = 0.
    double m = init;
    double n = (inForce && init < 0.0) ? init : 0.0;
    if (s == 0 && !inForce) {
        m = 0.0;
    }
    const int count = table.count(s);
    // The total is the last row's end time, so LoadSlot must have filled the end times first. An
    // empty slot gives 0.
    const double total = count > 0 ? num::toDouble(table.row(s, count - 1).endTime) : 0.0;
    const bool withStarts = !valuesOnly && env.rampStartValues() == 1;
    for (int i = 0; i < count; ++i) {
        const GraphStepRow& r = table.row(s, i);
        const double v = num::toDouble(r.value);
        m = std::max(m, v);
        n = std::min(n, v);
        if (withStarts) {
            const double sv = num::toDouble(r.startValue);
            m = std::max(m, sv);
            n = std::min(n, sv);
        }
    }
    l.range.timeMax = total;
    // An automatic maximum is rounded up by NiceCeiling. A fixed one keeps the value
    // LoadValueRange wrote to the layer.
    if (bValueMax == 1) {
        l.range.valueMax = NiceCeiling(m);
    }
    if (bValueMin == 1) {
        l.range.valueMin = n;
    }
    // The zero line is laid out only when the range reaches below zero.
    if (l.range.valueMin < 0.0) {
        l.LayoutZeroLine();
    }

    QString timeText;
    QString unitText;
    double seconds = total;
    // Unit 1 means seconds, 2 minutes and 3 hours; any other unit means milliseconds. seconds
    // feeds the run line: unit 2 with a total of 1.5 gives "1.5", "[min]" and 90 seconds.
    switch (timeUnit) {
    case 1:
        timeText = num::fixed(total, 3);
        unitText = QStringLiteral("[s]");
        break;
    case 2:
        timeText = num::fixed(total, 1);
        unitText = QStringLiteral("[min]");
        seconds = total * 60.0;
        break;
    case 3:
        timeText = num::fixed(total, 1);
        unitText = QStringLiteral("[h]");
        seconds = total * 3600.0;
        break;
    default:
        timeText = num::fixed(total, 0);
        unitText = QStringLiteral("[ms]");
        seconds = total / 1000.0;
        break;
    }
    // Speed 1 overrides the unit, and the total is read as milliseconds whatever the unit is.
    if (speed == 1) {
        timeText = num::fixed(total, env.machineKind == MachineKind::Duv4w ? 3 : 1);
        unitText = QStringLiteral("[ms]");
        seconds = total / 1000.0;
    }
    l.texts.timeMax = timeText;
    l.texts.timeUnit = unitText;
    totalSeconds[static_cast<std::size_t>(s)] = seconds;

    l.texts.valueMax = num::fixed(l.range.valueMax, 3);
    const double vmin = l.range.valueMin;
    if (minFormat != nullptr) {
        l.texts.valueMin = num::sprintf(minFormat, vmin);
    } else {
        // Two decimals are used below 100 in magnitude, and one above: -2.5 prints "-2.50" and
        // -150 prints "-150.0".
        l.texts.valueMin = num::fixed(vmin, (vmin <= -100.0 || vmin >= 100.0) ? 1 : 2);
    }
    l.texts.valueUnit = ValueUnitText();
}

QString SeqGraph::ValueUnitText() const
{
    const int kind = ChartEnvironment::current().machineKind;
    switch (mode) {
    case 0:
        return QStringLiteral("[V]");
    case 1:
        return kind == MachineKind::Narla ? QStringLiteral("[V]") : QStringLiteral("[A]");
    case 2:
        return (kind == MachineKind::Sov || kind == MachineKind::Narla) ? QStringLiteral("[V]") : QStringLiteral("[W]");
    case 3:
        return label(charttext::OhmUnit);
    default:
        return QString();
    }
}

// ----- Run line

void SeqGraph::SetCurrentLayer(int slot)
{
    // The slot is clamped as in layer(), so later lookups through displayedSlot stay in range.
    displayedSlot = std::clamp(slot, 0, kSlots - 1);
}

int SeqGraph::StartRunLine()
{
    // Clearing the pause and the count here makes a restart count from zero. The line stands 40
    // pixels in from the left edge and 40 pixels in from the top and bottom until OnTimer moves
    // it.
    elapsedSeconds = 0;
    runLinePaused = 0;
    startRunTimer();
    const int x = clientRect.left + 40;
    runLine.SetPoints({x, clientRect.top + 40}, {x, clientRect.bottom - 40});
    return 1;
}

// When the axis maximum equals the total in seconds, the axis already counts seconds and elapsed
// is used as it is. An empty slot falls here too, since 0 equals 0. Otherwise seconds are turned
// into the axis unit: unit 2 divides by 60, unit 3 by 3600, and any other multiplies by 1000, so 3
// seconds at unit 0 become 3000.
double SeqGraph::RunLineTime(double elapsed) const
{
    const int s = displayedSlot;
    if (layer(s).range.timeMax == totalSeconds[static_cast<std::size_t>(s)]) {
        return elapsed;
    }
    switch (timeUnit) {
    case 2:
        return elapsed / 60.0;
    case 3:
        return elapsed / 3600.0;
    default:
        return elapsed * 1000.0;
    }
}

void SeqGraph::MoveRunLine(double elapsed)
{
    // A stopped run line has no points, so this does nothing between StopRunLine and the next
    // StartRunLine.
    if (runLine.points.isEmpty()) {
        return;
    }
    const int x = layer(displayedSlot).TimeToX(RunLineTime(elapsed));
    for (QPoint& p : runLine.points) {
        p.setX(x);
    }
}

int SeqGraph::StopRunLine()
{
    stopRunTimer();
    // The emptied point list is the signal that MoveRunLine and OnTimer use to leave the line
    // alone.
    runLine.points.clear();
    invalidate();
    return 1;
}

void SeqGraph::OnTimer()
{
    if (runLinePaused == 1) {
        return;
    }
    // Each tick adds one to the count, which is then read as seconds. Once it passes the slot's
    // total, the line stays at timeMax: a total of 90 at unit 2 puts tick 30 at 0.5 and tick 91 at
    // the axis end.
    elapsedSeconds += 1;
    const int s = displayedSlot;
    const CLineCtl& l = layer(s);
    const double e = elapsedSeconds;
    const double t = e <= totalSeconds[static_cast<std::size_t>(s)] ? RunLineTime(e) : l.range.timeMax;
    // The line is moved only while it has both end points. The lower end is put back on the plot's
    // bottom edge, so it follows a plot rectangle that has changed since StartRunLine.
    if (runLine.points.size() >= 2) {
        const int x = l.TimeToX(t);
        runLine.points.first().setX(x);
        runLine.points.last().setX(x);
        runLine.points.last().setY(l.plotRect.bottom);
    }
    invalidate();
}

// ----- Read-outs

QString SeqGraph::FormatTimeText(double t) const
{
    const int kind = ChartEnvironment::current().machineKind;
    const QString name = label(charttext::TimeLabel);
    // Speeds 1 and 2 always print milliseconds. Minutes and hours are cut to tenths before
    // printing, so 1.19 shows as "1.1", not "1.2".
    if (speed == 1 || speed == 2) {
        return num::sprintf(kind == MachineKind::Duv4w ? "%s%.3f[ms]" : "%s%.1f[ms]", name, t);
    }
    switch (timeUnit) {
    case 0:
        return num::sprintf("%s%.0f[ms]", name, t);
    case 2:
        return num::sprintf("%s%.1f[min]", name, std::trunc(t * 10.0) / 10.0);
    case 3:
        return num::sprintf("%s%.1f[h]", name, std::trunc(t * 10.0) / 10.0);
    default:
        if (pointReadout == 1) {
            if (m_variant == Variant::Waveform) {
                // The point number is rounded by adding 0.5 before truncating, so 12.6 shows 13
                // and n = 256 shows "256 (90.00[deg])".
                const int n = pixel::clampPixel(t + 0.5);
                return num::sprintf("%d (%.2f[deg])", n, n * 360.0 / 1024.0);
            }
            return num::sprintf("No.%.0f", t);
        }
        return num::sprintf("%s%.3f[s]", name, t);
    }
}

QString SeqGraph::FormatValueText(double v) const
{
    const ChartEnvironment& env = ChartEnvironment::current();
    const int kind = env.machineKind;
    const DisplaySettings& d = env.config().display;
    // Mode 0 is voltage, 1 current, 2 power and 3 resistance. Some machine kinds print volts in
    // the current or power modes, and Duv4w takes its decimal places from the display settings.
    // Any other mode gives an empty string.
    switch (mode) {
    case 0: {
        const QString name = label(charttext::VoltLabel);
        if (kind == MachineKind::Duv4w) {
            return num::sprintf(d.VoltPlace == 1 ? "%s%.3f[V]" : "%s%.2f[V]", name, v);
        }
        if (pointReadout == 1) {
            if (m_variant == Variant::Waveform) {
                // The point value is truncated toward zero, so -1.7 shows -1. Negative and
                // positive values are scaled by different divisors.
                const int k = pixel::clampPixel(v);
                const double share = k < 0 ? k * 100.0 / 32768.0 : k * 100.0 / 32767.0;
                return num::sprintf("%d (%.3f%s)", k, share, "[%]");
            }
            return num::sprintf("%.0f", v);
        }
        return num::sprintf("%s%.3f[V]", name, v);
    }
    case 1: {
        if (kind == MachineKind::Narla) {
            return num::sprintf("%s%.2f[V]", label(charttext::VoltLabel), v);
        }
        const QString name = label(charttext::CurrLabel);
        if (kind == MachineKind::Duv4w) {
            const char* fmt = d.CurrPlace == 3   ? "%s%.5f[A]"
                              : d.CurrPlace == 2 ? "%s%.4f[A]"
                              : d.CurrPlace == 1 ? "%s%.3f[A]"
                                                 : "%s%.2f[A]";
            return num::sprintf(fmt, name, v);
        }
        return num::sprintf("%s%.3f[A]", name, v);
    }
    case 2: {
        if (kind == MachineKind::Sov || kind == MachineKind::Narla) {
            return num::sprintf("%s%.3f[V]", label(charttext::VoltLabel), v);
        }
        const QString name = label(charttext::PowerLabel);
        if (kind == MachineKind::Duv4w) {
            const char* fmt = d.PowerPlace == 2 ? "%s%.4f[W]" : d.PowerPlace == 1 ? "%s%.3f[W]" : "%s%.2f[W]";
            return num::sprintf(fmt, name, v);
        }
        return num::sprintf("%s%.2f[W]", name, v);
    }
    case 3:
        return num::sprintf(kind == MachineKind::Duv4w && d.ResistPlace == 1 ? "%s%.5f%s" : "%s%.4f%s",
                            label(charttext::ResistLabel), v, label(charttext::OhmUnit));
    default:
        return QString();
    }
}

QString SeqGraph::FormatIntervalText(double d, int stepIndex) const
{
    const int kind = ChartEnvironment::current().machineKind;
    const QString name = label(charttext::IntervalLabel);
    if (speed == 1) {
        return num::sprintf(kind == MachineKind::Duv4w ? "%s%.3f[ms]" : "%s%.1f[ms]", name, d);
    }
    // At speed 2, the interval is a condition, not a time. The trigger cell of row stepIndex in
    // the displayed slot picks the sign: 0, 2 and 4 give ≧, and 1 and 3 give ≦. It also picks the
    // unit: 0 and 1 give [V], 2 and 3 give [A], and 4 gives a time unit. Other codes print the
    // bare number, and stepIndex must be a row of that slot.
    if (speed == 2) {
        const int c = num::toInt(table.row(displayedSlot, stepIndex).column6);
        QString prefix;
        QString unit;
        if (c == 0 || c == 2 || c == 4) {
            prefix = QStringLiteral("≧");
        } else if (c == 1 || c == 3) {
            prefix = QStringLiteral("≦");
        }
        if (c == 0 || c == 1) {
            unit = QStringLiteral("[V]");
        } else if (c == 2 || c == 3) {
            unit = QStringLiteral("[A]");
        } else if (c == 4) {
            unit = timeUnit == 1 ? QStringLiteral("[min]") : QStringLiteral("[s]");
        }
        return num::sprintf("%s%.3f%s", prefix, d, unit);
    }
    switch (timeUnit) {
    case 0:
        return num::sprintf("%s%.0f[ms]", name, d);
    case 2:
        return num::sprintf("%s%.1f[min]", name, std::trunc(d * 10.0) / 10.0);
    case 3:
        return num::sprintf("%s%.1f[h]", name, std::trunc(d * 10.0) / 10.0);
    default:
        // In point readout with the unit in seconds, the interval is left out entirely.
        return pointReadout == 1 ? QString() : num::sprintf("%s%.3f[s]", name, d);
    }
}

// Kind 0 shows a time, kind 1 a value, and anything else shows both, as OnMouseMove uses them for
// the horizontal axis, the vertical axis and the remaining lines.
QString SeqGraph::FormatAxisReadout(int kind, double time, double value) const
{
    switch (kind) {
    case 0:
        return label(charttext::XAxisTip) + FormatTimeText(time);
    case 1:
        return label(charttext::YAxisTip) + FormatValueText(value);
    default:
        return label(charttext::YLineTip) + FormatTimeText(time) + u' ' + FormatValueText(value);
    }
}

// index counts from 1 and names the step; index - 1 is the row the interval condition is read
// from. The Waveform variant shows the zero-based number with its angle, and point readout drops
// the interval.
QString SeqGraph::FormatStepReadout(int index, double duration, double value) const
{
    QString head;
    if (pointReadout == 1) {
        if (m_variant == Variant::Waveform) {
            head = num::sprintf("%d (%.2f[deg])", index - 1, (index - 1) * 360.0 / 1024.0);
        } else {
            head = num::sprintf("[No.%d]", index);
        }
    } else {
        head = num::sprintf("[%s%d]", label(charttext::LineLabel), index);
    }
    QString text = head + u' ' + FormatValueText(value);
    if (pointReadout != 1) {
        text += u' ' + FormatIntervalText(duration, index - 1);
    }
    return text;
}

// Used for Narla. The caption appears only together with the interval, so point readout shows
// neither.
QString SeqGraph::FormatStepReadoutWithCaption(int index, double duration, double value, const QString& caption) const
{
    const QString head = pointReadout == 1 ? num::sprintf("[No.%d]", index - 1)
                                           : num::sprintf("[%s%d]", label(charttext::LineLabel), index);
    QString text = head + u' ' + FormatValueText(value);
    if (pointReadout != 1) {
        text += u' ' + FormatIntervalText(duration, index - 1) + u' ' + caption;
    }
    return text;
}

// ----- Mouse

QFont SeqGraph::TipFont() const
{
    return charttext::captionFont(nullptr);
}

WinRect SeqGraph::DrawingRect(const WinRect& client) const
{
    // Compact mode trims 8 pixels from top and bottom for the Waveform variant, or 8 from every
    // side otherwise. The normal mode only shifts the client rectangle 2 left and 13 down.
    if (compact == 1) {
        return m_variant == Variant::Waveform ? client.adjusted(0, 8, 0, -8) : client.inflated(-8, -8);
    }
    return client.moved(-2, 13);
}

void SeqGraph::ShowValueTip(const QString& text, QPoint at)
{
    tipShown = 1;
    tipText = text;
    const QFontMetrics fm(TipFont());
    tipTextRect = WinRect{at.x(), at.y(), at.x() + fm.horizontalAdvance(text), at.y() + fm.height()};
    tipBox = tipTextRect.inflated(1, 1).moved(0, 20);
    // Before the first paint, drawingRect is still empty, so the area is worked out from the
    // client rectangle. A tip box that would pass the right edge is moved left until it ends one
    // pixel inside it.
    const WinRect area = drawingRect.isEmpty() ? DrawingRect(clientRect) : drawingRect;
    if (tipBox.right > area.right) {
        tipBox = tipBox.moved(area.right - 1 - tipBox.right, 0);
    }
}

void SeqGraph::OnMouseMove(int x, int y)
{
    CLineCtl& l = currentLayer();
    // Y lines take part in the hit test only while they are shown. A miss hides the tip and
    // repaints.
    CLine* hit = l.HitTestAll(x, y, settings.bLineY2 == 1);
    if (hit == nullptr) {
        tipShown = 0;
        invalidate();
        return;
    }
    QString text;
    // For these lines, the end point is moved to the cursor for a moment, so that the layer
    // computes the value or time under it. Only the point is put back. The line's value and
    // endTime keep the reading taken at the cursor.
    if (hit->kind == LineKind::Unset && hit->HasTwoPoints()) {
        const QPoint saved = hit->End();
        hit->points.last().setY(y);
        l.UpdateStepValueFromPoint(*hit);
        hit->points.last() = saved;
        text = FormatAxisReadout(2, hit->endTime, hit->value);
    } else if (hit->kind == LineKind::VerticalAxis && hit->HasTwoPoints()) {
        const QPoint saved = hit->End();
        hit->points.last().setY(y);
        l.UpdateStepFromPoints(*hit);
        hit->points.last() = saved;
        text = FormatAxisReadout(1, 0.0, hit->value);
    } else if (hit->kind == LineKind::HorizontalAxis && hit->HasTwoPoints()) {
        const QPoint saved = hit->End();
        hit->points.last().setX(x);
        l.UpdateStepFromPoints(*hit);
        hit->points.last() = saved;
        text = FormatAxisReadout(0, hit->endTime, 0.0);
    } else {
        const int kind = ChartEnvironment::current().machineKind;
        if (kind == MachineKind::Narla) {
            text = FormatStepReadoutWithCaption(hit->index, hit->duration, hit->value, hit->textA);
        } else {
            text = FormatStepReadout(hit->index, hit->duration, hit->value);
        }
        // On Mox, a row whose AC flag is "1" gets the wave name for its number, and a number out
        // of range adds an empty name after the space. A sequence row without the flag gets " DC".
        const bool showWave = kind == MachineKind::Mox && (m_variant == Variant::Waveform || acReadout == 1);
        if (showWave) {
            if (hit->textB == QStringLiteral("1")) {
                const int n = num::toInt(hit->textA);
                const QStringList& names = WaveNames::MoxWaveNames();
                text += u' ' + (n >= 0 && n < names.size() ? names.at(n) : QString());
            } else if (m_variant == Variant::Sequence) {
                text += QStringLiteral(" DC");
            }
        }
    }
    ShowValueTip(text, QPoint(x, y));
    invalidate();
}

int SeqGraph::OnLButtonDblClk(int x, int y)
{
    // A double click selects only in point readout with row selection on. It returns the 1-based
    // number of a hit Step line and 0 for anything else.
    if (pointReadout != 1 || rowSelection != 1) {
        return 0;
    }
    const CLine* hit = currentLayer().HitTestSteps(x, y);
    return hit != nullptr && hit->kind == LineKind::Step ? hit->index : 0;
}

// ----- Painting

namespace {

// A fingerprint of everything the chart's base picture depends on, so that a
// repaint that changes nothing (a mouse move, the run line) copies the picture
// kept from the last paint instead of drawing every line again.
class Fingerprint {
public:
    // Each word is mixed in with an xor and a multiply, so the order of adds changes the result.
    void add(quint64 v)
    {
        m_hash ^= v;
        m_hash *= 1099511628211ull;
    }
    // The int goes through a 32-bit unsigned value, so -1 becomes 0xFFFFFFFF rather than a
    // sign-extended 64-bit word.
    void add(int v) { add(static_cast<quint64>(static_cast<quint32>(v))); }
    // A double is hashed by its bit pattern, so 0.0 and -0.0 give different prints.
    void add(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    // The length goes in before the characters, so "ab" then "c" hashes differently from "a" then
    // "bc".
    void add(const QString& t)
    {
        add(static_cast<int>(t.size()));
        for (QChar c : t) {
            add(static_cast<int>(c.unicode()));
        }
    }
    void add(const QColor& c) { add(static_cast<quint64>(c.rgba64())); }
    void add(const WinRect& r)
    {
        add(r.left);
        add(r.top);
        add(r.right);
        add(r.bottom);
    }
    void add(const CLine& l)
    {
        // A point, and the pen with the kind, each in one word.
        add(static_cast<int>(l.points.size()));
        for (const QPoint& p : l.points) {
            // x fills the high 32 bits and y the low 32, so (1, 2) and (2, 1) give different
            // words.
            add(static_cast<quint64>(static_cast<quint32>(p.x())) << 32 | static_cast<quint32>(p.y()));
        }
        add(static_cast<quint64>(static_cast<quint16>(l.pen.style)) << 48 |
            static_cast<quint64>(static_cast<quint16>(l.pen.width)) << 32 |
            static_cast<quint64>(static_cast<quint16>(l.kind)) << 16 | static_cast<quint16>(l.selected));
    }
    void add(const LineList& list)
    {
        add(static_cast<int>(list.size()));
        for (const auto& l : list) {
            add(*l);
        }
    }
    quint64 value() const { return m_hash; }

private:
    quint64 m_hash = 1469598103934665603ull;
};

} // namespace

// Covers everything PaintFrame draws: area, background, grid colours and the plot rectangle, plus
// the device's resolution and pixel ratio. The grid lines count only while their grid is shown.
quint64 SeqGraph::FrameFingerprint(const QPaintDevice* device, const QColor& background) const
{
    Fingerprint f;
    f.add(drawingRect);
    f.add(background);
    f.add(device != nullptr ? device->logicalDpiX() : 0);
    f.add(device != nullptr ? device->logicalDpiY() : 0);
    f.add(device != nullptr ? device->devicePixelRatioF() : 1.0);
    const SeqGraphSettings& c = settings;
    f.add(c.bGridY2);
    f.add(c.bGridX2);
    f.add(c.colorArea2);
    f.add(c.colorGrid2);
    const CLineCtl& l = layer(displayedSlot);
    f.add(l.plotRect);
    if (c.bGridX2 == 1) {
        f.add(l.gridLinesH);
    }
    if (c.bGridY2 == 1) {
        f.add(l.gridLinesV);
    }
    return f.value();
}

// Adds to the frame print everything PaintOverFrame draws. The run line and the tip are left out,
// because Paint draws them on top of the kept picture every time.
quint64 SeqGraph::BaseFingerprint(quint64 frame) const
{
    Fingerprint f;
    f.add(frame);
    const SeqGraphSettings& c = settings;
    f.add(c.bLineY2);
    for (const QColor& color : {c.colorLineRun, c.colorAxis2, c.colorLineY2}) {
        f.add(color);
    }
    const CLineCtl& l = layer(displayedSlot);
    f.add(displayedSlot);
    for (double v : {l.range.timeMax, l.range.timeMin, l.range.valueMax, l.range.valueMin}) {
        f.add(v);
    }
    for (const QString* t : {&l.texts.timeMax, &l.texts.valueMax, &l.texts.timeMin, &l.texts.valueMin,
                             &l.texts.timeUnit, &l.texts.valueUnit, &l.texts.extra}) {
        f.add(*t);
    }
    f.add(l.xAxis);
    f.add(l.yAxis);
    f.add(l.zeroLine);
    if (c.bLineY2 == 1) {
        f.add(l.yLines);
    }
    f.add(l.steps);
    return f.value();
}

// The background, area and grids, which change far less often than the lines. Paint keeps them as
// m_frame.
void SeqGraph::PaintFrame(QPainter& painter, const QColor& background)
{
    painter.fillRect(drawingRect.toQRect(), background);
    CLineCtl& l = currentLayer();
    l.DrawArea(painter, settings.colorArea2);
    if (settings.bGridY2 == 1) {
        l.DrawGridY(painter, settings.colorGrid2);
    }
    if (settings.bGridX2 == 1) {
        l.DrawGridX(painter, settings.colorGrid2);
    }
}

// The y lines, zero line, axes and steps, drawn over the frame. Paint keeps the result as m_base.
void SeqGraph::PaintOverFrame(QPainter& painter)
{
    CLineCtl& l = currentLayer();
    if (settings.bLineY2 == 1) {
        l.DrawYLines(painter, settings.colorLineY2);
    }
    l.DrawZeroLine(painter, settings.colorLineY2);
    l.DrawAxes(painter, settings.colorAxis2);
    l.DrawSteps(painter, settings.colorLineRun);
}

void SeqGraph::Paint(QPainter& painter, const WinRect& client, const QColor& background)
{
    drawingRect = DrawingRect(client);
    painter.save();
    painter.setClipRect(drawingRect.toQRect());
    const QPaintDevice* device = painter.device();
    // Images are used only without a world transform and with a non-empty area. Otherwise
    // everything is drawn straight to the painter.
    const bool plain = painter.worldTransform().isIdentity() && !drawingRect.isEmpty();
    const quint64 framePrint = plain ? FrameFingerprint(device, background) : 0;
    const quint64 print = plain ? BaseFingerprint(framePrint) : 0;
    if (plain) {
        const qreal ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
        // The images are in device pixels: a 400 by 300 area at ratio 1.5 gives 600 by 450.
        const QSize size(qRound(drawingRect.width() * ratio), qRound(drawingRect.height() * ratio));
        const bool kept = m_baseFingerprint == print && m_base.size() == size;
        // The frame is redrawn only when the kept base cannot be used and the frame's own print or
        // size has changed.
        if (!kept && (m_frameFingerprint != framePrint || m_frame.size() != size)) {
            m_frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
            m_frame.setDevicePixelRatio(ratio);
            if (device != nullptr) {
                m_frame.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
                m_frame.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
            }
            QPainter p(&m_frame);
            // The translation puts the drawing area's top-left corner at the image origin, so the
            // layer can draw in client coordinates.
            p.translate(-drawingRect.left, -drawingRect.top);
            PaintFrame(p, background);
            m_frameFingerprint = framePrint;
        }
        const QPoint at(drawingRect.left, drawingRect.top);
        if (kept) {
            painter.drawImage(at, m_base);
        } else if (m_shownFingerprint == print) {
            // The same content a second time: keep the picture for the next paints.
            m_base = m_frame;
            QPainter p(&m_base);
            p.translate(-drawingRect.left, -drawingRect.top);
            PaintOverFrame(p);
            p.end();
            m_baseFingerprint = print;
            painter.drawImage(at, m_base);
        } else {
            // New content: the lines go straight over the kept frame.
            painter.drawImage(at, m_frame);
            painter.save();
            PaintOverFrame(painter);
            painter.restore();
            // A picture is baked into m_base only when the same print comes twice in a row.
            // Content that changes on every paint never pays for the extra copy.
            m_shownFingerprint = print;
        }
    } else {
        PaintFrame(painter, background);
        PaintOverFrame(painter);
    }
    // The run line and the tip are drawn after every path and are never cached, so timer ticks and
    // mouse moves leave the kept images valid.
    runLine.Draw(painter, settings.colorLineCap2);
    if (tipShown == 1) {
        charttext::drawTip(painter, tipBox, tipText, TipFont());
    }
    painter.restore();
}

} // namespace ivra
