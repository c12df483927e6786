#pragma once
// What the models whose programs are plain step lists (Duv4w, Zok) keep
// alike: their numbered programs with the one selected for editing, and the
// reading of their output.

#include <array>
#include <cstddef>

namespace ivra::sim {

// A measurement of the output (or of a load's input).
struct OutputReading {
    double volt = 0.0, curr = 0.0, power = 0.0;
};

// Programs 1 to Count; one of them is selected for editing (1 at first).
template <typename Program, int Count> class ProgramMemory {
public:
    void selectProgram(int number) { m_edit = number; }
    int selectedProgram() const { return m_edit; }
    Program& program(int number) { return m_programs[static_cast<std::size_t>(number - 1)]; }
    Program& editProgram() { return program(m_edit); }

protected:
    int m_edit = 1;

private:
    std::array<Program, Count> m_programs;
};

} // namespace ivra::sim
