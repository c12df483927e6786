/*
 * Drives the live monitor graph. The constructor reads the grid and colours from the environment's
 * profile, and the destructor writes them back. LoadSettings reads the run settings, picks the
 * y-axis trace and pushes ranges and grid into the CLinesCtl layer. AddSample appends to the
 * traces chosen by SetSampledTraces, and the text methods turn times and values into axis texts,
 * captions and tips. OnMouseMove and Paint show those tips near the pointer. Menu commands write
 * settings first and then the layer, so the saved and drawn states agree.
 */
#include "charts/MonGraph.h"

#include "charts/ChartEnvironment.h"
#include "charts/ChartText.h"
#include "charts/NiceCeiling.h"
#include "charts/PixelMath.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {
// Indexed like sampled, shown and the settings' ranges: 0 current, 1 voltage, 2 power.
const char* const kUnits[kTraceCount] = {"[A]", "[V]", "[W]"};
}

MonGraph::MonGraph()
{
    const ChartEnvironment& env = ChartEnvironment::current();
    m_profile = env.profile;
    // The machine kind's defaults are set before the profile is read, and each profile read falls
    // back to the current field, so a missing key keeps that default.
    settings = MonitorGraphSettings::defaults(env.machineKind);
    if (m_profile != nullptr) {
        settings.loadGridAndColors(*m_profile);
    }
}

MonGraph::~MonGraph()
{
    // Traces are emptied before saving. A graph built without a profile writes nothing.
    ClearTraces();
    if (m_profile != nullptr) {
        settings.saveGridAndColors(*m_profile);
    }
}

double MonGraph::NiceCeiling(double x)
{
    return ivra::NiceCeiling(x);
}

double MonGraph::RoundUpDigits(double x, int digits)
{
    return ivra::RoundUpDigits(x, digits);
}

void MonGraph::SetSampledTraces(int current, int voltage, int power)
{
    sampled = {current, voltage, power};
}

void MonGraph::LoadSettings(const WinRect& client, int firstSampleFlag)
{
    // Every trace is laid out in the client rectangle first; SetRangesFromSettings below then
    // supplies the ranges.
    for (int i = 0; i < kTraceCount; ++i) {
        layer.SetPlotRect(client, 0.0, i, firstSampleFlag);
    }
    const ChartEnvironment& env = ChartEnvironment::current();
    if (m_profile != nullptr) {
        settings.loadRun(*m_profile, env.machineKind);
    }
    autoSet = 1;
    // A negative MaxCount from the profile becomes 0 instead of wrapping to a huge unsigned count.
    layer.maxSampleCount = static_cast<unsigned int>(std::max(settings.MaxCount, 0));
    // The first sampled trace in current, voltage, power order becomes the y-axis trace. If none
    // is sampled, the earlier choice stays.
    for (int i = 0; i < kTraceCount; ++i) {
        if (sampled[i] == 1) {
            yAxisTrace = i;
            layer.yAxisTrace = i;
            break;
        }
    }
    SetRangesFromSettings();
    ApplyGridCount(settings.GridX3, settings.GridY3, settings.bDotGridX3, settings.bDotGridY3);
}

void MonGraph::SaveSettings()
{
    if (m_profile != nullptr) {
        settings.saveRun(*m_profile);
    }
}

void MonGraph::AddSample(int continueFlag, const std::array<double, kTraceCount>& values, double time, double elapsed,
                         int firstSampleFlag)
{
    for (int i = 0; i < kTraceCount; ++i) {
        if (sampled[i] != 1) {
            continue;
        }
        MonitorTraceData& data = layer.traces[i];
        if (data.empty()) {
            // Also with a continue flag: an empty trace has no sample to go on from.
            if (continueFlag == 0 && firstSampleFlag == 1) {
                data.setHeadDot();
            } else {
                data.setHeadOrigin(0.0, 0.0);
            }
        }
        MonitorSample s;
        s.duration = elapsed;
        s.value = values[i];
        s.endTime = time;
        layer.AddPoint(s, i);
    }
}

void MonGraph::ClearTraces()
{
    for (int i = 0; i < kTraceCount; ++i) {
        layer.ClearTrace(i);
    }
}

QString MonGraph::HmsText(double t) const
{
    // The time axis' ends come from the profile: a number beyond any run
    // (1e15 of any unit is thirty million years) is shown at that bound, since
    // its hour count would not fit an integer; what is no number shows as 0.
    constexpr double kLongest = 1e15;
    t = std::isnan(t) ? 0.0 : std::clamp(t, -kLongest, kLongest);
    long long h = 0;
    long long m = 0;
    double s = 0.0;
    auto fromSeconds = [&h, &m, &s](double total) {
        h = static_cast<long long>(std::trunc(total / 3600.0));
        m = static_cast<long long>(std::trunc((total - 3600.0 * h) / 60.0));
        s = total - 3600.0 * h - 60.0 * m;
    };
    // With unit 1, t = 3725 gives h 1, m 2, s 5, shown as "1:02:05". Unit 0 divides milliseconds
    // by 1000 first, and an unknown unit leaves everything 0, giving "0:00:00".
    switch (timeUnit) {
    case 0:
        fromSeconds(t / 1000.0);
        break;
    case 1:
        fromSeconds(t);
        break;
    case 2:
        h = static_cast<long long>(std::trunc(t / 60.0));
        m = static_cast<long long>(std::trunc(t - 60.0 * h));
        s = (t - 60.0 * h - m) * 60.0;
        break;
    case 3:
        h = static_cast<long long>(std::trunc(t));
        m = static_cast<long long>(std::trunc((t - h) * 60.0));
        s = 3600.0 * t - 3600.0 * h - 60.0 * m;
        break;
    default:
        break;
    }
    // Whole seconds are cut, but a time a hair below a whole second (the
    // rounding of t / 60 and the like) counts as that second.
    long long seconds = static_cast<long long>(std::trunc(s + 1e-6));
    // For example, h 0, m 59, s 59.9999999 rounds to 60 seconds, carries to m 60 and then to h 1,
    // ending as "1:00:00".
    if (seconds >= 60) {
        m += 1;
        seconds = 0;
    }
    if (m >= 60) { // the carried minute can complete an hour
        h += m / 60;
        m %= 60;
    }
    return num::sprintf("%d:%02d:%02d", h, m, seconds);
}

void MonGraph::FormatTimeMaxText()
{
    // AxisXunit 1 shows seconds with three decimals under the layer's own seconds unit text. Any
    // other value switches both the unit text and the number to h:m:s.
    if (settings.AxisXunit == 1) {
        layer.timeUnit = layer.secondsUnit;
        layer.timeMaxText = num::fixed(layer.timeMax, 3);
    } else {
        layer.timeUnit = QStringLiteral("[h:m:s]");
        layer.timeMaxText = HmsText(layer.timeMax);
    }
}

void MonGraph::FormatTimeMinText()
{
    // Only the number changes here; the unit text is set with the maximum.
    layer.timeMinText = settings.AxisXunit == 1 ? num::fixed(layer.timeMin, 3) : HmsText(layer.timeMin);
}

void MonGraph::UpdateMaxCaption()
{
    // Only sampled traces are listed, joined by '/', e.g. "10.000[A]/5.000[V]" when current and
    // voltage are sampled.
    QStringList parts;
    for (int i = 0; i < kTraceCount; ++i) {
        if (sampled[i] == 1) {
            parts << layer.valueMaxTexts[i] + QString::fromLatin1(kUnits[i]);
        }
    }
    layer.maxCaption = parts.join(u'/');
}

void MonGraph::UpdateMinCaption()
{
    // All three minima are checked, sampled or not. The caption is empty unless at least one of
    // them is below zero, and it then lists only the sampled traces.
    bool negative = false;
    for (int i = 0; i < kTraceCount; ++i) {
        negative = negative || layer.valueMin[i] < 0.0;
    }
    if (!negative) {
        layer.minCaption.clear();
        return;
    }
    QStringList parts;
    for (int i = 0; i < kTraceCount; ++i) {
        if (sampled[i] == 1) {
            parts << layer.valueMinTexts[i] + QString::fromLatin1(kUnits[i]);
        }
    }
    layer.minCaption = parts.join(u'/');
}

// ----- Tip texts

QString MonGraph::SampleValueText(int trace, double value) const
{
    // On Duv4w the display place settings choose the decimals (CurrPlace 3 gives 5, 2 gives 4, 1
    // gives 3, others 2). Other machines use three decimals for current and voltage and two for
    // power.
    const ChartEnvironment& env = ChartEnvironment::current();
    const bool duv4w = env.machineKind == MachineKind::Duv4w;
    const DisplaySettings& d = env.config().display;
    switch (trace) {
    case TraceCurrent: {
        const char* fmt = "%s%.3f[A]";
        if (duv4w) {
            fmt = d.CurrPlace == 3   ? "%s%.5f[A]"
                  : d.CurrPlace == 2 ? "%s%.4f[A]"
                  : d.CurrPlace == 1 ? "%s%.3f[A]"
                                     : "%s%.2f[A]";
        }
        return num::sprintf(fmt, str(charttext::CurrLabel), value);
    }
    case TraceVoltage:
        return num::sprintf(duv4w && d.VoltPlace != 1 ? "%s%.2f[V]" : "%s%.3f[V]", str(charttext::VoltLabel), value);
    default: {
        const char* fmt = "%s%.2f[W]";
        if (duv4w) {
            fmt = d.PowerPlace == 2 ? "%s%.4f[W]" : d.PowerPlace == 1 ? "%s%.3f[W]" : "%s%.2f[W]";
        }
        return num::sprintf(fmt, str(charttext::PowerLabel), value);
    }
    }
}

QString MonGraph::AxisValueText(int trace, double value) const
{
    // Axis values use the sample format except for power on machines other than Duv4w. There Narla
    // labels the value as voltage and the rest as power, both with three decimals.
    if (trace != TracePower) {
        return SampleValueText(trace, value);
    }
    const int kind = ChartEnvironment::current().machineKind;
    if (kind == MachineKind::Duv4w) {
        return SampleValueText(trace, value);
    }
    if (kind == MachineKind::Narla) {
        return num::sprintf("%s%.3f[V]", str(charttext::VoltLabel), value);
    }
    return num::sprintf("%s%.3f[W]", str(charttext::PowerLabel), value);
}

QString MonGraph::SampleTimeText(double elapsedSeconds) const
{
    const QString name = str(charttext::TimeLabel);
    if (settings.AxisXunit != 0) {
        return num::sprintf("%s%.3f[s]", name, elapsedSeconds);
    }
    // Hours and minutes are cut toward zero; the remaining seconds keep three decimals.
    const long long h = static_cast<long long>(std::trunc(elapsedSeconds / 3600.0));
    const long long m = static_cast<long long>(std::trunc((elapsedSeconds - 3600.0 * h) / 60.0));
    return num::sprintf("%s%d:%02d:%02.3f[h:m:s]", name, h, m, elapsedSeconds - 3600.0 * h - 60.0 * m);
}

QString MonGraph::AxisTimeText(double t) const
{
    // The h:m:s form goes through HmsText and so follows timeUnit. Minutes and hours are cut, not
    // rounded, to three decimals, so 1.23456 min shows 1.234.
    if (settings.AxisXunit == 0) {
        return HmsText(t) + QStringLiteral("[h:m:s]");
    }
    const QString name = str(charttext::TimeLabel);
    switch (timeUnit) {
    case 0:
        return num::sprintf("%s%.0f[ms]", name, t);
    case 2:
        return num::sprintf("%s%.3f[min]", name, std::trunc(t * 1000.0) / 1000.0);
    case 3:
        return num::sprintf("%s%.3f[h]", name, std::trunc(t * 1000.0) / 1000.0);
    default:
        return num::sprintf("%s%.3f[s]", name, t);
    }
}

// ----- Mouse and painting

QFont MonGraph::TipFont() const
{
    return charttext::captionFont(nullptr);
}

void MonGraph::ShowTip(const QString& text, QPoint at)
{
    tipText = text;
    const QFontMetrics fm(TipFont());
    // The anchor is the text's extent at the pointer. The tip box is one pixel larger, drawn 20
    // pixels lower, and moved left when it would pass the painted area's right edge.
    tipAnchor = WinRect{at.x(), at.y(), at.x() + fm.horizontalAdvance(text), at.y() + fm.height()};
    tipRect = tipAnchor.inflated(1, 1).moved(0, 20);
    if (!paintRect.isEmpty() && tipRect.right > paintRect.right) {
        tipRect = tipRect.moved(paintRect.right - 1 - tipRect.right, 0);
    }
    // tipDrawn remembers that a tip is on screen, so the next miss can ask for one repaint to
    // erase it.
    tipVisible = 1;
    tipDrawn = 1;
}

bool MonGraph::OnMouseMove(int x, int y)
{
    // Trace ends win over axes. Only shown traces are tested, in current, voltage, power order.
    for (int i = 0; i < kTraceCount; ++i) {
        if (shown[i] != 1) {
            continue;
        }
        if (const MonitorSample* hit = layer.HitTestTraceEnds(x, y, i)) {
            ShowTip(num::sprintf("[No.%d]", hit->index) + u' ' + SampleValueText(i, hit->value) + u' ' +
                        SampleTimeText(hit->duration),
                    QPoint(x, y));
            return true;
        }
    }
    CLine* axis = layer.HitTestAxes(x, y);
    // With no hit, this returns true once to erase a drawn tip, then false, so idle moves cause no
    // repaint.
    if (axis == nullptr) {
        tipVisible = 0;
        if (tipDrawn == 1) {
            tipDrawn = 0;
            return true;
        }
        return false;
    }
    // The axis end is moved to the pointer only so the layer can compute the time or value there,
    // then restored below. Hovering therefore leaves the axis unchanged.
    const QPoint saved = axis->End();
    QString text;
    if (axis == &layer.xAxis) {
        axis->points.last().setX(x);
        layer.UpdateSampleFromPoints(*axis, yAxisTrace);
        text = str(charttext::XAxisTip) + AxisTimeText(axis->endTime);
    } else {
        axis->points.last().setY(y);
        layer.UpdateSampleValueFromPoint(*axis);
        text = str(charttext::YAxisTip) + AxisValueText(yAxisTrace, axis->value);
    }
    axis->points.last() = saved;
    ShowTip(text, QPoint(x, y));
    return true;
}

void MonGraph::Paint(QPainter& painter, const WinRect& client, const QColor& background)
{
    // Kept for ShowTip's right-edge check. Paint order is fill, clip, area, grids, axes, traces,
    // and the tip last so it lies on top; restore drops the clip.
    paintRect = PaintArea(client);
    painter.save();
    painter.fillRect(paintRect.toQRect(), background);
    painter.setClipRect(paintRect.toQRect());
    layer.DrawArea(painter, settings.colorArea3);
    if (settings.bGridY3 == 1) {
        layer.DrawGridY(painter, settings.colorGrid3);
    }
    if (settings.bGridX3 == 1) {
        layer.DrawGridX(painter, settings.colorGrid3);
    }
    layer.DrawAxes(painter, settings.colorAxis3);
    layer.DrawTraces(painter, settings.colorLine, shown);
    if (tipVisible == 1) {
        charttext::drawTip(painter, tipRect, tipText, TipFont());
    }
    painter.restore();
}

// ----- Menu commands

void MonGraph::ToggleShown(int trace)
{
    if (trace >= 0 && trace < kTraceCount) {
        // Flips between 0 and 1; an index outside 0 to 2 is ignored.
        shown[trace] = shown[trace] ? 0 : 1;
    }
}

void MonGraph::SetYAxisTrace(int trace)
{
    if (trace >= 0 && trace < kTraceCount) {
        yAxisTrace = trace;
        layer.yAxisTrace = trace;
    }
}

void MonGraph::SetAxisXunit(int unit)
{
    // A unit change reformats both time texts at once.
    settings.AxisXunit = unit;
    FormatTimeMaxText();
    FormatTimeMinText();
}

void MonGraph::ApplyGridCount(int gridX, int gridY, int dottedX, int dottedY)
{
    settings.GridX3 = gridX;
    settings.GridY3 = gridY;
    settings.bDotGridX3 = dottedX;
    settings.bDotGridY3 = dottedY;
    // The settings copy is what gets saved, and the layer copy is what is drawn. The grids are
    // rebuilt after both are set.
    layer.dottedX = dottedX;
    layer.dottedY = dottedY;
    layer.BuildGridY(gridY);
    layer.BuildGridX(gridX);
}

void MonGraph::SetMaxCount(int count)
{
    settings.MaxCount = count;
    // The same clamp as in LoadSettings.
    layer.maxSampleCount = static_cast<unsigned int>(std::max(count, 0));
}

void MonGraph::SetRangesFromSettings()
{
    for (int i = 0; i < kTraceCount; ++i) {
        layer.SetTraceRange(i, settings.MonMin[i], settings.MonMax[i]);
        // Three decimals, so a MonMax of 10 shows as "10.000".
        layer.valueMaxTexts[i] = num::fixed(settings.MonMax[i], 3);
        layer.valueMinTexts[i] = num::fixed(settings.MonMin[i], 3);
    }
    layer.SetTimeRange(settings.MonTimeMin, settings.MonTimeMax);
    FormatTimeMaxText();
    FormatTimeMinText();
}

void MonGraph::ApplyRanges(int firstSampleFlag)
{
    // Ranges go in first because LayoutTrace uses them, and the captions are built last from the
    // new texts.
    SetRangesFromSettings();
    for (int i = 0; i < kTraceCount; ++i) {
        layer.LayoutTrace(0.0, i, firstSampleFlag);
    }
    UpdateMaxCaption();
    UpdateMinCaption();
}

} // namespace ivra
