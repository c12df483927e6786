#pragma once
// A colour as the profile keeps it: the Windows colour reference 0x00BBGGRR,
// red in the low byte. The code that paints turns it into a QColor through
// platform/gui/ProfileColor.h; everything below the widgets keeps the number.

#include <cstdint>

namespace ivra {

using ColorRef = std::uint32_t;

constexpr ColorRef rgbRef(int red, int green, int blue)
{
    return (static_cast<ColorRef>(red) & 0xFFu) | ((static_cast<ColorRef>(green) & 0xFFu) << 8) |
           ((static_cast<ColorRef>(blue) & 0xFFu) << 16);
}

constexpr int redOf(ColorRef c)
{
    return static_cast<int>(c & 0xFFu);
}

constexpr int greenOf(ColorRef c)
{
    return static_cast<int>((c >> 8) & 0xFFu);
}

constexpr int blueOf(ColorRef c)
{
    return static_cast<int>((c >> 16) & 0xFFu);
}

} // namespace ivra
