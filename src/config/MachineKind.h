#pragma once
// The instrument family the main frame works with. Every series-dependent
// branch of the program compares this value; the main frame sets it to Mox
// when it is created and nothing changes it afterwards.

namespace ivra::MachineKind {

constexpr int Sov = 0;
constexpr int Tiv = 1;
constexpr int Duv3w = 2;
constexpr int Narla = 3;
constexpr int Kev = 4;
constexpr int Duv4w = 5;
constexpr int Lom = 6;
constexpr int Zok = 7;
constexpr int Mox = 8;

} // namespace ivra::MachineKind
