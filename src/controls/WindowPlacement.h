#pragma once
// A window's place in the profile: a state value (0 normal, 1 maximised,
// 2 minimised) and the normal rectangle as "Top", "Left", "Bottom" and
// "Right" keys, written only in the normal state. The key names follow the
// program's pattern: a dialog with window word W keeps "PosW", "TopW",
// "LeftW", "BottomW" and "RightW" in the unnamed section.

#include "controls/ResizeAnchors.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace ivra {

class Profile;

class WindowPlacement {
public:
    enum State { Normal = 0, Maximised = 1, Minimised = 2 };

    // The keys of a window word in the unnamed section ("PosRun", "TopRun" ...).
    static WindowPlacement forWord(const QString& word);
    // Free key layout: the state key in stateSection, the rectangle keys
    // ("Top" + rectSuffix ...) in rectSection.
    WindowPlacement(QString stateSection, QString stateKey, QString rectSection, QString rectSuffix);

    QString stateKey() const { return m_stateKey; }
    QString rectKey(const char* edge) const;

    int readState(const Profile& profile, int defaultState = Normal) const;
    // The stored rectangle; defaults 0, 0, 500, 500.
    AnchorRect readRect(const Profile& profile) const;
    // Writes the state, and the rectangle when the state is normal.
    void write(Profile& profile, int state, const AnchorRect& normalRect) const;

private:
    QString m_stateSection;
    QString m_stateKey;
    QString m_rectSection;
    QString m_rectSuffix;
};

// The smallest window a stored rectangle may make.
constexpr QSize kMinimumPlacedSize(120, 80);

// A stored rectangle placed so that the window can be seen and used: at
// least the minimum size and at most `most` (invalid: the size of the area
// it lives in, the screen's available area), so that a damaged or
// hand-edited profile (an edge at 2147483647) never makes a window of that
// size, and at least partly inside the area (the screen's, or the MDI
// area's for a child window, which may be larger than its area but not
// than the screen). A rectangle that already fits is kept as it is. Without
// an area and a `most` the sizes are held to kMostPlacedExtent. The edges
// may be anything an int holds.
constexpr int kMostPlacedExtent = 16384;
QRect placeableRect(const AnchorRect& stored, const QRect& area, const QSize& minimum = kMinimumPlacedSize,
                    const QSize& most = QSize());
// Whether any part of the stored rectangle lies inside area.
bool overlaps(const AnchorRect& stored, const QRect& area);

} // namespace ivra
