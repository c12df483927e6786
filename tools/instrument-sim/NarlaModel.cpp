/*
 * Holds the state of a Narla or Narl AC source: the output, the AC/DC mode, a sparse map of
 * sequence steps kept as thirteen numeric text fields, the run, alarm bits, the special access
 * level and the waveform banks. No timer drives the run: advance() recomputes the current step
 * from the elapsed time whenever output(), setOutput(), running() or runningStep() is called. The
 * voltage, current and power readings come from the running step's AC and DC fields and the load
 * resistance, repeated once per phase.
 */
#include "NarlaModel.h"

#include "platform/NumberText.h"

#include <cmath>

namespace ivra::sim {

// A speed of 0 or less falls back to 1, so elapsed time is never scaled to zero.
NarlaModel::NarlaModel(TimeSource now, double speed, Family family, int options)
    : m_now(std::move(now)), m_speed(speed > 0 ? speed : 1.0), m_family(family), m_options(options)
{
}

int NarlaModel::phases() const
{
    if ((m_options & (2 | 4)) == 0) {
        return 1;
    }
    // Options 0 gives 1 phase, 2 gives 3 phases, and 4 or 6 gives 2 phases (bit 4 wins).
    return (m_options & 4) != 0 ? 2 : 3;
}

bool NarlaModel::output()
{
    advance();
    return m_output;
}

void NarlaModel::setOutput(bool on)
{
    advance();
    m_output = on;
}

bool NarlaModel::setAcdc(int mode)
{
    // output() also brings the run up to date; the mode cannot change while the output is on.
    if (output() || mode < 0 || mode > 3) {
        return false;
    }
    m_acdc = mode;
    return true;
}

int NarlaModel::modeWord() const
{
    const int range = range200 ? 4 : 0;
    // AC 0, DC 1, AC+DC 2, AC-S 8, each plus 4 for the 200 range; for example AC-S on the 200
    // range gives 12.
    switch (m_acdc) {
    case 1:
        return 1 | range;
    case 2:
        return 2 | range;
    case 3:
        return 8 | range;
    default:
        return range;
    }
}

bool NarlaModel::setStep(int index, const QList<QByteArray>& fields)
{
    if (index < 0 || index >= kSteps || fields.size() != 13 || running()) {
        return false;
    }
    for (const QByteArray& f : fields) {
        if (!num::isNumber(QString::fromLatin1(f))) {
            return false;
        }
    }
    // Stored as sent, so SEDIT? echoes the fields exactly.
    m_steps[index] = fields;
    return true;
}

QList<QByteArray> NarlaModel::step(int index) const
{
    if (m_steps.contains(index)) {
        return m_steps[index];
    }
    return QList<QByteArray>(13, "0");
}

void NarlaModel::clearSteps()
{
    // Stopping first keeps the run from stepping through steps that are being removed.
    stop();
    m_steps.clear();
    seqStart = 0;
    seqEnd = 0;
    seqLoop = 1;
}

double NarlaModel::stepSeconds(int index) const
{
    const QList<QByteArray> f = step(index);
    // Fields 4, 5 and 6 are hours, minutes and seconds: "1", "2", "3.5" gives 3723.5 s.
    return num::toInt(QString::fromLatin1(f[4])) * 3600.0 + num::toInt(QString::fromLatin1(f[5])) * 60.0 +
           num::toDouble(QString::fromLatin1(f[6]));
}

double NarlaModel::stepVoltage(int index) const
{
    const QList<QByteArray> f = step(index);
    const double ac = num::toDouble(QString::fromLatin1(f[3]));
    const double dc = num::toDouble(QString::fromLatin1(f[9]));
    // AC field 3 and DC field 9 are combined as a root sum of squares: AC 3 and DC 4 give 5.
    return std::sqrt(ac * ac + dc * dc);
}

bool NarlaModel::start()
{
    advance();
    if (m_running || seqStart < 0 || seqEnd < seqStart) {
        return false;
    }
    for (int i = seqStart; i <= seqEnd; ++i) {
        if (!m_steps.contains(i)) {
            return false;
        }
    }
    m_running = true;
    m_output = true;
    // Starting also switches the output on; later steps are timed from this moment by advance().
    m_runStartMs = m_now();
    m_runStep = seqStart;
    return true;
}

void NarlaModel::stop()
{
    advance();
    m_running = false;
    m_runStep = -1;
}

bool NarlaModel::running()
{
    advance();
    return m_running;
}

int NarlaModel::runningStep()
{
    advance();
    return m_runStep;
}

void NarlaModel::advance()
{
    if (!m_running) {
        return;
    }
    double pass = 0;
    for (int i = seqStart; i <= seqEnd; ++i) {
        pass += stepSeconds(i);
    }
    // Scaled by speed: at speed 10, 2000 ms on the clock is 20 s of sequence.
    const double elapsed = double(m_now() - m_runStartMs) * m_speed / 1000.0;
    // A pass with zero total time ends the run at once.
    if (pass <= 0 || (seqLoop > 0 && elapsed >= pass * seqLoop)) {
        // The sequence ended: the output keeps the last step's level.
        m_running = false;
        m_runStep = -1;
        return;
    }
    // Position within the current pass; with steps of 5 s and 3 s, t = 6 lands on the second step.
    double t = std::fmod(elapsed, pass);
    for (int i = seqStart; i <= seqEnd; ++i) {
        const double s = stepSeconds(i);
        if (t < s) {
            m_runStep = i;
            return;
        }
        t -= s;
    }
    // Reached only when rounding leaves t at or past the last step's end.
    m_runStep = seqEnd;
}

bool NarlaModel::enterSpecialMode(const QByteArray& code)
{
    if (code == kAccessCode) {
        // qMax keeps level 2 if it has already been reached.
        m_special = qMax(m_special, 1);
        return true;
    }
    // Level 2 needs more than one phase and level 1 first.
    if (code == kPolyphaseAccessCode && phases() > 1 && m_special >= 1) {
        m_special = 2;
        return true;
    }
    return false;
}

bool NarlaModel::beginBank(int bank)
{
    const int needed = phases() > 1 ? 2 : 1;
    if (m_special < needed || bank < 1 || bank >= kBanks || running()) {
        return false;
    }
    m_writingBank = bank;
    m_banks[static_cast<std::size_t>(bank)].clear();
    return true;
}

bool NarlaModel::addSample(const QByteArray& code)
{
    if (m_writingBank == 0 || code.size() != 5 || !code.startsWith("#H")) {
        return false;
    }
    bool ok = false;
    // Three hex digits, 0..4095, stored offset by 2048: "#H800" becomes 0 and "#HFFF" becomes
    // 2047.
    const int value = code.mid(2).toInt(&ok, 16);
    if (!ok) {
        return false;
    }
    QList<int>& samples = m_banks[static_cast<std::size_t>(m_writingBank)];
    samples.append(value - 2048);
    if (samples.size() == kBankSamples) {
        // A full bank ends the write, so further samples fail until the next beginBank.
        m_writingBank = 0;
    }
    return true;
}

bool NarlaModel::setPeakClip(int bank, double crest)
{
    const int needed = phases() > 1 ? 2 : 1;
    if (m_special < needed || bank < 1 || bank >= kBanks || crest <= 0) {
        return false;
    }
    m_peakClip[static_cast<std::size_t>(bank)] = crest;
    return true;
}

void NarlaModel::raiseAlarm(int bits)
{
    m_alarm |= bits;
    // The bits are kept, but only a nonzero value stops the run and switches the output off.
    if (bits != 0) {
        stop();
        m_output = false;
    }
}

QByteArray NarlaModel::perPhase(double value) const
{
    QByteArray text;
    for (int p = 0; p < phases(); ++p) {
        // The same value for every phase, two decimals, comma-separated: 5 on three phases gives
        // "5.00,5.00,5.00".
        text += (p ? "," : "") + num::fixed(value, 2).toLatin1();
    }
    return text;
}

QByteArray NarlaModel::voltage()
{
    const int s = runningStep();
    // 0 when the output is off or no step is running, so the reading drops to 0 once a sequence
    // ends.
    return perPhase(m_output && s >= 0 ? stepVoltage(s) : 0.0);
}

QByteArray NarlaModel::current()
{
    const int s = runningStep();
    // Ohm's law on the step voltage: 5 V across 10 Ω gives "0.50".
    return perPhase(m_output && s >= 0 ? stepVoltage(s) / loadOhm : 0.0);
}

QByteArray NarlaModel::power()
{
    const int s = runningStep();
    const double v = m_output && s >= 0 ? stepVoltage(s) : 0.0;
    // V squared over R: 5 V across 10 Ω gives "2.50".
    return perPhase(v * v / loadOhm);
}

} // namespace ivra::sim
