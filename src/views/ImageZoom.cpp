/*
 * Sets the image view's zoom code and magnification together, from a menu command, a
 * magnification-dialog index or a double click. Also turns scroll codes into pixel distances in
 * whole columns. m_nZoom and m_dMag must change together, because the header's extent helpers
 * divide by m_dMag.
 */
#include "views/ImageZoom.h"

namespace ivra::views {

void ImageZoom::apply(Command c)
{
    switch (c) {
    case Command::Zoom100:
        m_nZoom = 1;
        m_dMag = 1.0;
        break;
    case Command::Zoom75:
        m_nZoom = 2;
        m_dMag = 4.0 / 3.0;
        break;
    case Command::Zoom50:
        m_nZoom = 3;
        m_dMag = 2.0;
        break;
    case Command::Zoom25:
        m_nZoom = 4;
        m_dMag = 4.0;
        break;
    }
}

void ImageZoom::applyMagnification(int index)
{
    static constexpr double kMag[10] = {1.0, 10.0 / 9, 1.25, 10.0 / 7, 5.0 / 3, 2.0, 2.5, 10.0 / 3, 5.0, 10.0};
    if (index < 0 || index > 9)
        return;
    m_nMagIdx = index;
    // Only indexes 0 and 5 match a menu zoom (100 % and 50 %); every other index gets code 6.
    m_nZoom = index == 0 ? 1 : index == 5 ? 3 : 6;
    m_dMag = kMag[index];
}

void ImageZoom::toggle()
{
    if (m_nZoom == 1) {
        m_nZoom = 3;
        m_dMag = 2.0;
    } else {
        m_nZoom = 1;
        m_dMag = 1.0;
    }
}

int ImageZoom::scrollAmount(ScrollCode code, int dx, int clientWidth)
{
    switch (code) {
    case ScrollCode::LineRight:
        return kColumn;
    case ScrollCode::LineLeft:
        return -kColumn;
    case ScrollCode::PageRight:
        // Integer division drops any partial column: a 500-pixel client pages by 480 (four columns
        // of 120), and a client narrower than 120 pixels pages by 0.
        return kColumn * (clientWidth / kColumn);
    case ScrollCode::PageLeft:
        return -((clientWidth / kColumn) * kColumn);
    case ScrollCode::Other:
        return dx;
    }
    return dx;
}

} // namespace ivra::views
