#pragma once
// Why a run ended, and how each end shows: the status text, its colours, the
// sound, and whether the counters go back to those of the poll before the
// last when the instrument reported alarm bits. One row per end code.

#include <QString>

#include <cstdint>

namespace ivra {

enum RunEndCode : int {
    EndRunning = -1,
    EndFinished = 0,
    EndStopped = 1,
    EndCommError = 2,
    EndMinusOvp = 3,
    EndMinusOcp = 4,
    EndOcp = 5,
    EndOhp = 6,
    EndOvp = 7,
    EndError = 8,
    EndAlarm = 9,
    EndLimit = 10,
    EndOpp = 11,
    EndRev = 12,
    EndVLimit = 13,
    EndILimit = 14,
    EndPLimit = 15,
};

// Colours as 0xRRGGBB.
namespace runcolor {
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kCyan = 0x8EFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kOrange = 0xFF8040;
constexpr std::uint32_t kYellow = 0xFFFF00;
} // namespace runcolor

struct RunEndState {
    int code;
    int textId;          // string-table text, or 0 for the literal
    const char* literal; // the text when textId is 0
    std::uint32_t textColor;
    std::uint32_t background;
    bool yellowWhenSoft; // a PC-side limit ended the run: yellow instead
    bool freeze;         // alarm bits set: the counters of the poll before the last
    const char* sound;   // a RunSoundFiles entry, or null

    QString text() const;
    std::uint32_t backgroundFor(bool soft) const;
};

// The row of an end code; a code without a row of its own shows as
// EndCommError.
const RunEndState& runEndState(int code);

// The same for the run of the other series (no sounds, "UVP" and "UCP" for
// the lower limits); a code without a row of its own shows as EndCommError.
const RunEndState& seriesEndState(int code);

} // namespace ivra
