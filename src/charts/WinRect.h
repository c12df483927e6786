#pragma once
// The one rectangle type of the charts: Windows convention, half-open. A point
// lies inside when left <= x < right and top <= y < bottom; width and height
// are right - left and bottom - top. Never mix it with QRect::right(), which is
// one less than our right.

#include <QPoint>
#include <QRect>

namespace ivra {

struct WinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    constexpr bool contains(QPoint p) const { return contains(p.x(), p.y()); }

    // Grown by dx, dy on every side (negative values shrink it).
    constexpr WinRect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr WinRect adjusted(int dl, int dt, int dr, int db) const
    {
        return {left + dl, top + dt, right + dr, bottom + db};
    }
    constexpr WinRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    // The same pixels as a QRect (for QPainter fills and clips).
    QRect toQRect() const { return QRect(left, top, width(), height()); }
    static WinRect fromQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

    friend constexpr bool operator==(const WinRect& a, const WinRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

} // namespace ivra
