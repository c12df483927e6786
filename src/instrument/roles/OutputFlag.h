#pragma once
// The frame's output state (1 on) as a driver keeps it up to date: set from
// the instrument, cleared when the driver switches the output off. Until the
// frame binds its flag the driver writes one of its own.

namespace ivra {

class OutputFlag {
public:
    OutputFlag() = default;
    OutputFlag(const OutputFlag&) = delete;
    OutputFlag& operator=(const OutputFlag&) = delete;

    // Null: the driver's own flag.
    void setOutputOnFlag(int* flag) { m_outputOn = flag ? flag : &m_ownOutputOn; }
    int OutputOnFlag() const { return *m_outputOn; }

protected:
    ~OutputFlag() = default;
    // The output state the driver's operations write.
    int& outputOn() { return *m_outputOn; }

private:
    int m_ownOutputOn = 0;
    int* m_outputOn = &m_ownOutputOn;
};

} // namespace ivra
