#pragma once
// The text numbers of the waveform banks' files and checks: the program's
// shared messages they show, and their own.

namespace ivra::seqstext {

// Shared messages.
inline constexpr int kFileMissing = 305;   // the file cannot be opened
inline constexpr int kBadFirstField = 306; // line n, first field not valid; 307 and 308 the second and third
inline constexpr int kBadSample = 316;     // sample n of a waveform not valid
inline constexpr int kNoData = 342;        // no data

// The waveform banks.
inline constexpr int kBadBankKind = 3100;  // a kind no bank is written from
inline constexpr int kBadDuty = 3101;      // a duty outside 0..100 %
inline constexpr int kBadTrapezoid = 3102; // rise and top beyond the half period
inline constexpr int kBadCrest = 3103;     // a crest factor the instrument cannot take

} // namespace ivra::seqstext
