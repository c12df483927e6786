#pragma once
// How a waveform was made. The waveform files keep kinds 0 to 6 on their first
// line (a default shape is written as 4); 7 is the editor's state between the
// choice of a text import and the import itself and is never stored.

namespace ivra::ArbWaveKind {

inline constexpr int Square = 0;
inline constexpr int Triangle = 1;
inline constexpr int Trapezoid = 2;
inline constexpr int PeakClip = 3;
inline constexpr int Edited = 4;
inline constexpr int Harmonics = 5;
inline constexpr int DefaultShape = 6;
inline constexpr int TextImport = 7;

// Kinds whose 1024 points are stored as samples rather than made from parameters.
inline bool holdsSamples(int kind)
{
    return kind == Edited || kind == DefaultShape;
}

} // namespace ivra::ArbWaveKind
