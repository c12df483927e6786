/*
 * Reads and writes a window's state and normal rectangle under its profile keys, and turns a
 * stored rectangle into one the screen can show. placeableRect first bounds the size. It moves the
 * rectangle only when too little of it lies inside the area or its top is above the area. The
 * arithmetic uses 64 bits, so any int edges are handled without overflow.
 */
#include "controls/WindowPlacement.h"

#include "platform/Profile.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <utility>

namespace ivra {

WindowPlacement::WindowPlacement(QString stateSection, QString stateKey, QString rectSection, QString rectSuffix)
    : m_stateSection(std::move(stateSection)), m_stateKey(std::move(stateKey)), m_rectSection(std::move(rectSection)),
      m_rectSuffix(std::move(rectSuffix))
{
}

WindowPlacement WindowPlacement::forWord(const QString& word)
{
    // Example: the word "Run" gives the state key "PosRun" and rectangle keys such as "TopRun".
    return WindowPlacement(QString(), QStringLiteral("Pos") + word, QString(), word);
}

QString WindowPlacement::rectKey(const char* edge) const
{
    return QString::fromLatin1(edge) + m_rectSuffix;
}

int WindowPlacement::readState(const Profile& profile, int defaultState) const
{
    return profile.getInt(m_stateSection, m_stateKey, defaultState);
}

AnchorRect WindowPlacement::readRect(const Profile& profile) const
{
    AnchorRect r;
    r.top = profile.getInt(m_rectSection, rectKey("Top"), 0);
    r.left = profile.getInt(m_rectSection, rectKey("Left"), 0);
    r.bottom = profile.getInt(m_rectSection, rectKey("Bottom"), 500);
    r.right = profile.getInt(m_rectSection, rectKey("Right"), 500);
    return r;
}

void WindowPlacement::write(Profile& profile, int state, const AnchorRect& normalRect) const
{
    profile.writeInt(m_stateSection, m_stateKey, state);
    // In the maximised and minimised states the stored rectangle stays the last normal one.
    if (state == Normal) {
        profile.writeInt(m_rectSection, rectKey("Top"), normalRect.top);
        profile.writeInt(m_rectSection, rectKey("Left"), normalRect.left);
        profile.writeInt(m_rectSection, rectKey("Bottom"), normalRect.bottom);
        profile.writeInt(m_rectSection, rectKey("Right"), normalRect.right);
    }
}

namespace {

// A rectangle in 64 bits: edges as stored, right and bottom exclusive.
struct Span {
    qint64 left;
    qint64 top;
    qint64 right;
    qint64 bottom;
};

Span spanOf(const QRect& r)
{
    // QRect's right() and bottom() are inclusive, so the exclusive edges are the left or top edge
    // plus the width or height.
    return Span{r.left(), r.top(), qint64(r.left()) + r.width(), qint64(r.top()) + r.height()};
}

} // namespace

QRect placeableRect(const AnchorRect& stored, const QRect& area, const QSize& minimum, const QSize& most)
{
    const QSize largest = most.isValid()   ? most
                          : area.isEmpty() ? QSize(kMostPlacedExtent, kMostPlacedExtent)
                                           : area.size();
    // Taking the larger keeps the clamp bounds in order when the area is smaller than the minimum.
    const qint64 mostWidth = std::max(largest.width(), minimum.width());
    const qint64 mostHeight = std::max(largest.height(), minimum.height());
    // Example: stored edges 0 and 2147483647 in a 1920 by 1080 area with no `most` give width
    // 1920; a width of 50 becomes 120.
    const qint64 width = std::clamp(qint64(stored.right) - stored.left, qint64(minimum.width()), mostWidth);
    const qint64 height = std::clamp(qint64(stored.bottom) - stored.top, qint64(minimum.height()), mostHeight);
    qint64 left = stored.left;
    qint64 top = stored.top;
    if (area.isEmpty()) {
        // Nothing to place it in: the edges only stay where an int holds them.
        left = std::min(left, qint64(INT_MAX) - width);
        top = std::min(top, qint64(INT_MAX) - height);
        return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
    }
    // Keep enough of the window inside the area to reach its title bar.
    const Span a = spanOf(area);
    const qint64 seenWidth = std::min(left + width, a.right) - std::max(left, a.left);
    const qint64 seenHeight = std::min(top + height, a.bottom) - std::max(top, a.top);
    // Example: in a 1920 by 1080 area at 0,0, left 5000 with width 800 leaves a seen width of 1920
    // - 5000 = -3080, which is under 60, so left is clamped to 1920 - 1 - 120 = 1799.
    if (seenWidth < minimum.width() / 2 || seenHeight < minimum.height() / 2 || top < a.top) {
        left = std::clamp(left, a.left, std::max(a.left, a.right - 1 - minimum.width()));
        top = std::clamp(top, a.top, std::max(a.top, a.bottom - 1 - minimum.height()));
    }
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
}

bool overlaps(const AnchorRect& stored, const QRect& area)
{
    const Span a = spanOf(area);
    // An empty area overlaps nothing. The edges compare half-open, so rectangles that only touch
    // do not overlap.
    return !area.isEmpty() && stored.left < a.right && a.left < stored.right && stored.top < a.bottom &&
           a.top < stored.bottom;
}

} // namespace ivra
