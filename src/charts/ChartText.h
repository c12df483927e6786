#pragma once
// Texts and fonts shared by every chart: the numbers of the program's texts
// that the charts show, the 9-point caption font, and writing a text by its
// top-left or top-right corner (the anchor every chart text is placed by), and
// the value tip box.

#include "charts/WinRect.h"

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;

namespace ivra::charttext {

// Numbers of the program's texts that the charts show (platform/StringTable).
enum TextId : int {
    LimitCurrText = 140,    // "制限電流値"
    LimitVoltText = 141,    // "制限電圧値"
    FaceNameText = 109,     // "MS UI Gothic"
    VoltLabel = 180,        // "電圧"
    CurrLabel = 181,        // "電流"
    ResistLabel = 182,      // "抵抗"
    PowerLabel = 183,       // "電力"
    OhmUnit = 194,          // "[Ω]"
    TimeLabel = 195,        // "時間"
    IntervalLabel = 200,    // "間隔"
    XAxisTip = 201,         // "[X軸] "
    YAxisTip = 202,         // "[Y軸] "
    YLineTip = 203,         // "[縦軸] "
    LineLabel = 204,        // "ライン"
    StartPosTip = 219,      // "[開始位置] "
    EndPosTip = 239,        // "[終了位置] "
    CountRangeTip = 590,    // "1～100"
    CurrentRangeText = 722, // "電流レンジ"
    VoltageRangeText = 723, // "電圧レンジ"
};

// The 9-point caption and tip font for a device (pixel height by its dpi).
QFont captionFont(const QPaintDevice* device);

// Saves the painter and sets it up for axis captions: the caption font for
// its device, in black. Returns that font; the caller restores the painter.
QFont beginCaptions(QPainter& painter);

// Writes text with its top edge at y; x is its left edge, or its right edge
// when alignRight is true.
void drawTextAt(QPainter& painter, int x, int y, const QString& text, bool alignRight);

// The value tip: text centred on a pale yellow box with a one-pixel black
// frame just outside it. Leaves the painter's font and pen changed.
void drawTip(QPainter& painter, const WinRect& box, const QString& text, const QFont& font);

} // namespace ivra::charttext
