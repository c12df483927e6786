#pragma once
// The Duv4w transfer dialog's slew rate: the current range is set first
// ("CURR:RANG LOW", "MED" or "HIGH"), then the slew rate read ("CURR:SLEW?")
// or written ("CURR:SLEW " and "%.7f"). Each command opens and closes the
// link. A failure shows its message and sends nothing further: a link
// failure the program's own, an instrument error or any reply but "OK" to
// the range the reply itself.

#include <QString>

namespace ivra {

class CommandRole;

class SlewRate {
public:
    explicit SlewRate(CommandRole& driver) : m_driver(driver) {}

    // rangeIndex: 0 low, 1 middle, 2 high. True with the instrument's rate.
    bool Get(int rangeIndex, double& slew);
    // A rate that is no finite number from 0 up is refused before anything
    // is sent.
    bool Set(int rangeIndex, double slew);

private:
    bool setRange(int rangeIndex);
    // A failed command: the link's message (text), or the reply of an instrument error.
    static void failed(int result, const QString& reply, int message);

    CommandRole& m_driver;
};

} // namespace ivra
