#pragma once
// Window rectangles read from the profile are placed so that the window can be
// seen and used: at least a minimum size, and at least partly inside the area
// it lives in (the screen or the MDI area). A rectangle that already fits is
// kept as it is.

#include <QRect>
#include <QSize>

namespace ivra {

// The smallest window a stored rectangle may make.
constexpr QSize kMinimumPlacedSize(120, 80);

QRect placeableRect(const QRect& stored, const QRect& area, const QSize& minimum = kMinimumPlacedSize);

} // namespace ivra
