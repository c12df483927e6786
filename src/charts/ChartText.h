#pragma once
// Texts and fonts shared by every chart: the program's texts that the charts
// show (kept UTF-8, exactly as the program shows them) and the 9-point caption
// font, plus writing a text by its top-left or top-right corner as the Windows
// program does with its text alignment.

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;

namespace ivra::charttext {

inline const QString kFaceName = QStringLiteral("MS UI Gothic");       // 109
inline const QString kVoltLabel = QStringLiteral("電圧");                // 180
inline const QString kCurrLabel = QStringLiteral("電流");                // 181
inline const QString kResistLabel = QStringLiteral("抵抗");              // 182
inline const QString kPowerLabel = QStringLiteral("電力");               // 183
inline const QString kOhmUnit = QStringLiteral("[Ω]");                   // 194
inline const QString kTimeLabel = QStringLiteral("時間");                // 195
inline const QString kIntervalLabel = QStringLiteral("間隔");            // 200
inline const QString kXAxisTip = QStringLiteral("[X軸] ");               // 201
inline const QString kYAxisTip = QStringLiteral("[Y軸] ");               // 202
inline const QString kYLineTip = QStringLiteral("[縦軸] ");              // 203
inline const QString kLineLabel = QStringLiteral("ライン");              // 204
inline const QString kStartPosTip = QStringLiteral("[開始位置] ");       // 219
inline const QString kEndPosTip = QStringLiteral("[終了位置] ");         // 239
inline const QString kLimitCurr = QStringLiteral("制限電流値");          // 140
inline const QString kLimitVolt = QStringLiteral("制限電圧値");          // 141
inline const QString kCountRangeTip = QStringLiteral("1～100");          // 590

// The 9-point caption and tip font for a device (pixel height by its dpi).
QFont captionFont(const QPaintDevice* device);

// Writes text with its top edge at y; x is its left edge, or its right edge
// when alignRight is true.
void drawTextAt(QPainter& painter, int x, int y, const QString& text, bool alignRight);

}  // namespace ivra::charttext
