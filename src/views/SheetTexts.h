#pragma once
// The display texts the sheet shows for flags, and the join of header parts,
// shared by the Mox's sheet and the other kinds'.

#include <QString>

namespace ivra::views::sheet {

inline const QString kStep = QStringLiteral("ステップ");
inline const QString kRamp = QStringLiteral("ランプ");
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
