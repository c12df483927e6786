#pragma once
// Zoom and scroll arithmetic of the image view: the zoom choice, its divisor,
// the scaled extent of the 1024-column diagram and column-wise scrolling.

namespace ivra::views {

struct ImageZoom {
    static constexpr int kLogicalWidth = 122880; // 1024 columns of 120
    static constexpr int kColumn = 120;

    int m_nZoom = 1;     // 1 100 %, 2 75 %, 3 50 %, 4 25 %, 6 chosen in the magnification dialog
    int m_nMagIdx = 1;   // last index chosen in the dialog (0 = 100 % .. 9 = 10 %)
    double m_dMag = 1.0; // 100 / percentage

    enum class Command { Zoom100, Zoom75, Zoom50, Zoom25 };
    void apply(Command c);
    // The dialog's index 0..9 (100 %, 90 %, .. 10 %); out-of-range indexes change nothing.
    void applyMagnification(int index);
    // Double click: 100 % goes to 50 %, anything else to 100 %.
    void toggle();

    int viewportWidth() const { return static_cast<int>(kLogicalWidth / m_dMag); }
    // Length of the column separators in logical units for a given pixel length.
    int separatorLength(int pixels) const { return static_cast<int>(pixels * m_dMag); }

    enum class ScrollCode { LineLeft, LineRight, PageLeft, PageRight, Other };
    // The horizontal scroll amount in device pixels, moving by whole columns.
    static int scrollAmount(ScrollCode code, int dx, int clientWidth);

    // The diagram height for a top offset when the diagram reaches too high.
    int heightForOffset(int levelOffset) const { return static_cast<int>(levelOffset / m_dMag + 360 / m_dMag); }
};

} // namespace ivra::views
