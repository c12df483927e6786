#pragma once
// The display texts the sheet shows for flags, and the join of header parts,
// shared by the Mox's sheet and the other kinds'.

#include <QString>

namespace ivra::views::sheet {

// The words for the transition ("ステップ", "ランプ") and the sweep ("ログ",
// "リニア"), in the language of the string table.
struct SheetWords {
    QString step;
    QString ramp;
    QString log;
    QString linear;
};
const SheetWords& sheetWords();

inline const QString kOn = QStringLiteral("on");
inline const QString kOff = QStringLiteral("off");
inline const QString kSevenBlanks = QStringLiteral("       ");

// Joins two texts without the string builder (GCC 12 misreads its copies at -O3).
inline QString join(QString a, const QString& b)
{
    a.append(b);
    return a;
}

} // namespace ivra::views::sheet
