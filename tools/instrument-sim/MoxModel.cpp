/*
 * Simulates a programmable AC/DC source: output and alarms, stored step programs and scripts, a
 * timed run engine, readings into a resistive load and user waveform slots. Many public methods
 * first call advance(), which turns elapsed TimeSource milliseconds, scaled by speed, into
 * microseconds and moves the run cursor through steps, repetitions, script entries and outer
 * loops. level() gives the present output: interpolated from the current step while a run is
 * active, otherwise taken from the static settings. When a run stops or ends, adoptRunLevel copies
 * its last level into the settings. Measurements follow initiate then fetch, and completion is
 * checked lazily against the aperture deadline.
 */
#include "MoxModel.h"

#include "platform/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ivra::sim {

const std::array<const char*, 19> kMoxWaveKeywords = {
    "SIN",   "TRI",   "SQU",    "USER1",  "USER2",  "USER3",  "USER4",  "USER5",  "USER6", "USER7",
    "USER8", "USER9", "USER10", "USER11", "USER12", "USER13", "USER14", "USER15", "USER16"};

// Default slot titles in slot order; the constructor gives slot s entry s-1, and each title names
// the shape that factoryWave builds for that slot.
const std::array<const char*, 16> kMoxFactoryTitles = {
    "RAMP(POSI)",      "RAMP(NEGA)",      "Exp(RISE)",       "EXP(FALL)",       "HALF RECTIFY(P)", "HALF RECTIFY(N)",
    "FULL RECTIFY(P)", "FULL RECTIFY(N)", "HALF WAVE(POSI)", "HALF WAVE(NEGA)", "2ndOrdStepResp1", "2ndOrdStepResp2",
    "2ndOrdStepResp7", "2ndOrdImpResp1",  "2ndOrdImpResp2",  "2ndOrdImpResp7"};

namespace {

// stepUs stretches any shorter time, including zero or negative, to this length, so every step
// uses up time and the run loop always makes progress.
constexpr std::int64_t kMinStepUs = 100; // the shortest step the instrument runs
// Caps the loop passes of one advance() call, so a large time jump over very short steps cannot
// stall the caller; any time still left when the cap is reached is dropped.
constexpr std::int64_t kMaxStepsPerUpdate = 20'000'000;

// kMoxEndlessLoop itself counts as endless, and parse accepts it as the largest valid count.
bool endless(int loops)
{
    return loops >= kMoxEndlessLoop;
}

} // namespace

// On failure *script is left unchanged; on success it is replaced, keeping only its title. Text
// that is empty, or only blanks, gives an empty script.
bool MoxScript::parse(const QByteArray& text, MoxScript* script)
{
    MoxScript out;
    out.text = text;
    out.title = script->title;
    // Blanks are removed and ASCII letters upper-cased, so "do loop l 2; do p 3, r 5; end loop"
    // becomes "DOLOOPL2;DOP3,R5;ENDLOOP". Blanks inside numbers vanish too, so "1 0" reads as 10.
    QByteArray squeezed;
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            squeezed.append(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
        }
    }
    if (squeezed.isEmpty()) {
        *script = out;
        return true;
    }
    QList<QByteArray> parts = squeezed.split(';');
    // Only one trailing ';' is tolerated; any other empty part fails the patterns below.
    if (!parts.isEmpty() && parts.last().isEmpty()) {
        parts.removeLast();
    }
    static const QRegularExpression loopRe(QStringLiteral("^DOLOOPL(\\d{1,6})$"));
    static const QRegularExpression doRe(QStringLiteral("^DOP(\\d{1,3}),R(\\d{1,6})$"));
    // At least a loop header, one entry and the closing ENDLOOP are needed.
    if (parts.size() < 3 || parts.last() != "ENDLOOP") {
        return false;
    }
    const auto loop = loopRe.match(QString::fromLatin1(parts.first()));
    if (!loop.hasMatch()) {
        return false;
    }
    out.loop = num::toInt(loop.captured(1));
    if (out.loop < 1 || out.loop > kMoxEndlessLoop) {
        return false;
    }
    // Every part between the header and ENDLOOP must be an entry; any other text fails the whole
    // parse.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        const auto m = doRe.match(QString::fromLatin1(parts[i]));
        if (!m.hasMatch()) {
            return false;
        }
        MoxScriptEntry e{num::toInt(m.captured(1)), num::toInt(m.captured(2))};
        if (e.program < 1 || e.program > kMoxPrograms || e.repeat < 1 || e.repeat > kMoxEndlessLoop) {
            return false;
        }
        out.entries.append(e);
    }
    // The limit is checked once all entries have been parsed and validated.
    if (out.entries.size() > 64) {
        return false;
    }
    *script = out;
    return true;
}

// A speed of zero or below falls back to real time (1.0).
MoxModel::MoxModel(TimeSource now, double speed, double ratedVolt, double ratedCurr, int memorySteps)
    : m_now(std::move(now)), m_speed(speed > 0 ? speed : 1.0), m_ratedVolt(ratedVolt), m_ratedCurr(ratedCurr),
      m_memorySteps(memorySteps)
{
    m_lastMs = m_now();
    // The factory waves are computed once per process and copied into each model.
    static const std::array<QList<qint16>, kMoxSlots> factory = [] {
        std::array<QList<qint16>, kMoxSlots> waves;
        for (int s = 1; s <= kMoxSlots; ++s) {
            waves[static_cast<std::size_t>(s - 1)] = factoryWave(s);
        }
        return waves;
    }();
    for (int s = 1; s <= kMoxSlots; ++s) {
        slotData(s) = factory[static_cast<std::size_t>(s - 1)];
        slotTitle(s) = QString::fromLatin1(kMoxFactoryTitles[static_cast<std::size_t>(s - 1)]);
    }
    // The CV and CC scripts exist from the start, empty until text is parsed into them.
    m_scripts.insert("CV", MoxScript{});
    m_scripts.insert("CC", MoxScript{});
}

// Matches text such as "MOX40-10" or "mox 40.5-10", giving 40 V and 10 A for the first. Once the
// pattern matches, both outputs are written even if a value is zero and false is returned.
bool MoxModel::ratingsFromModel(const QString& model, double* volt, double* curr)
{
    static const QRegularExpression re(QStringLiteral("MOX\\s*-?\\s*(\\d+(?:\\.\\d+)?)-(\\d+(?:\\.\\d+)?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(model);
    if (!m.hasMatch()) {
        return false;
    }
    *volt = num::toDouble(m.captured(1));
    *curr = num::toDouble(m.captured(2));
    return *volt > 0 && *curr > 0;
}

// stop() comes first so that any run is ended before the settings are replaced. The load
// resistance survives; alarms, programs, scripts and slots are left untouched.
void MoxModel::reset()
{
    stop();
    const double load = m_settings.loadOhm;
    m_settings = Settings{};
    m_settings.loadOhm = load;
    m_output = false;
    m_function = MeasureFunction::Dc;
    m_aperture = 0.1;
    m_measuring = false;
    m_fetched = false;
}

// ---- output and protection ----

bool MoxModel::setOutput(bool on)
{
    // Advancing first applies any run end that fell inside the elapsed time before the output
    // changes.
    advance();
    // A trip alarm blocks switching on until clearProtection; switching off is never refused.
    if (on && (m_alarm & kTripBits)) {
        return false;
    }
    // Switching off ends a run but keeps the level it had reached as the new settings.
    if (!on && m_state != RunState::Stopped) {
        adoptRunLevel();
        m_state = RunState::Stopped;
    }
    m_output = on;
    return true;
}

bool MoxModel::output()
{
    advance();
    return m_output;
}

// Bits outside kTripBits are only recorded and leave the output as it is.
void MoxModel::raiseAlarm(int bits)
{
    advance();
    m_alarm |= bits;
    if (bits & kTripBits) {
        m_output = false;
        if (m_state != RunState::Stopped) {
            adoptRunLevel();
            m_state = RunState::Stopped;
        }
    }
}

void MoxModel::clearProtection()
{
    advance();
    m_alarm = 0;
}

int MoxModel::questionable()
{
    advance();
    return m_alarm;
}

// ---- program memory ----

void MoxModel::selectProgram(int number)
{
    // Choosing a program clears the step selection and makes start() run this program instead of a
    // script.
    m_editProgram = number;
    m_editStep = 0;
    m_runScript = false;
}

void MoxModel::selectScript(const QByteArray& name)
{
    // An unknown name gets an empty script, which start() then refuses because it has no entries.
    m_editScript = name;
    if (!m_scripts.contains(name)) {
        m_scripts.insert(name, MoxScript{});
    }
    m_runScript = true;
}

bool MoxModel::programRunning(int number) const
{
    // Any plan entry that uses the program counts, even one that is not being executed right now.
    if (m_state == RunState::Stopped) {
        return false;
    }
    return std::any_of(m_plan.entries.begin(), m_plan.entries.end(),
                       [number](const MoxScriptEntry& e) { return e.program == number; });
}

bool MoxModel::editable()
{
    advance();
    return !programRunning(m_editProgram);
}

int MoxModel::freeSteps() const
{
    int used = 0;
    for (const auto& p : m_programs) {
        used += static_cast<int>(p.steps.size());
    }
    return m_memorySteps - used;
}

bool MoxModel::addSteps(int count)
{
    // With 1024 steps of memory and 1000 in use, at most 24 can be added, and the program's own
    // limit kMoxMaxProgramSteps also applies.
    if (count < 1 || count > freeSteps() || editProgram().steps.size() + count > kMoxMaxProgramSteps) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        editProgram().steps.append(MoxStep{});
    }
    return true;
}

void MoxModel::deleteSteps()
{
    editProgram().steps.clear();
    m_editStep = 0;
}

bool MoxModel::selectStep(int step)
{
    // Steps are numbered from 1; m_editStep 0 means none is selected.
    if (step < 1 || step > editProgram().steps.size()) {
        return false;
    }
    m_editStep = step;
    return true;
}

MoxStep* MoxModel::editStep()
{
    auto& steps = editProgram().steps;
    if (m_editStep < 1 || m_editStep > steps.size()) {
        return nullptr;
    }
    return &steps[m_editStep - 1];
}

// ---- running ----

std::int64_t MoxModel::stepUs(const MoxStep& s) const
{
    // 50 µs (0.00005 s) is raised to 100 µs; very long times are capped at 9e15 µs before
    // conversion so the int64 cannot overflow.
    const double us = std::round(s.timeS * 1e6);
    return std::max<std::int64_t>(kMinStepUs,
                                  us > 9e15 ? static_cast<std::int64_t>(9e15) : static_cast<std::int64_t>(us));
}

const MoxProgram& MoxModel::currentProgram() const
{
    // Cursor entry and step are 0-based indexes and are valid only while the plan has entries.
    return program(m_plan.entries[m_cursor.entry].program);
}

const MoxStep& MoxModel::currentStep() const
{
    return currentProgram().steps[m_cursor.step];
}

int MoxModel::entryRepeats(int entry) const
{
    return m_plan.entries[entry].repeat;
}

bool MoxModel::start()
{
    advance();
    // Starting is refused while running, paused or waiting, and while a trip alarm is set.
    if (m_state != RunState::Stopped || (m_alarm & kTripBits)) {
        return false;
    }
    Plan plan;
    if (m_runScript) {
        const MoxScript& script = m_scripts[m_editScript];
        plan.script = true;
        plan.outerLoops = script.loop;
        plan.entries = script.entries;
        plan.title = script.title;
    } else {
        const MoxProgram& p = program(m_editProgram);
        // A single program runs as a one-entry plan that repeats it p.loop times.
        plan.entries = {MoxScriptEntry{m_editProgram, p.loop}};
        plan.title = p.title;
    }
    if (plan.entries.isEmpty()) {
        return false;
    }
    // Every program in the plan must have steps, or currentStep() would index an empty list.
    for (const auto& e : plan.entries) {
        if (program(e.program).steps.isEmpty()) {
            return false;
        }
    }
    m_plan = plan;
    m_cursor = Cursor{};
    m_state = RunState::Running;
    // The clock is reset so that time before the start is not counted as run time.
    m_lastMs = m_now();
    m_carryUs = 0.0;
    m_holding = false;
    beginStep();
    return true;
}

void MoxModel::stop()
{
    advance();
    if (m_state != RunState::Stopped) {
        adoptRunLevel();
    }
    m_state = RunState::Stopped;
    m_holding = false;
}

bool MoxModel::pause()
{
    advance();
    // Only a running program can pause; a program waiting at a pause step cannot.
    if (m_state != RunState::Running) {
        return false;
    }
    m_state = RunState::Paused;
    return true;
}

bool MoxModel::resume()
{
    advance();
    if (m_state == RunState::Paused) {
        // A program paused while held at a pause step goes back to waiting and is not released.
        m_state = m_holding ? RunState::Waiting : RunState::Running;
        return true;
    }
    if (m_state == RunState::Waiting) {
        m_state = RunState::Running;
        finishStep(); // leave the held step
        return true;
    }
    return false;
}

MoxModel::RunState MoxModel::runState()
{
    advance();
    return m_state;
}

MoxModel::Position MoxModel::position()
{
    advance();
    Position p;
    p.state = m_state;
    // Before any run, the selected program, or 0 for a script, is reported with its title and the
    // default loop and step.
    if (m_plan.entries.isEmpty()) {
        p.program = m_runScript ? 0 : m_editProgram;
        p.title = m_runScript ? m_scripts[m_editScript].title : program(m_editProgram).title;
        return p;
    }
    p.program = m_plan.entries[m_cursor.entry].program;
    p.loop = m_plan.script ? m_cursor.outer : m_cursor.repeat;
    p.step = m_cursor.step + 1;
    p.title = m_plan.title;
    return p;
}

void MoxModel::beginStep()
{
    const MoxStep& s = currentStep();
    // Each step switches the output with its own output flag; steps with a trigger increase the
    // trigger count.
    m_output = s.output != 0;
    if (s.trigger) {
        ++m_triggers;
    }
}

void MoxModel::finishStep()
{
    const MoxStep& s = currentStep();
    // A pause step is first held at its end (position equal to its full length) in Waiting; the
    // next call, made by resume(), moves past it.
    if (s.pause && !m_holding) {
        m_holding = true;
        m_cursor.posUs = stepUs(s);
        m_state = RunState::Waiting;
        return;
    }
    m_holding = false;
    const Cursor last = m_cursor;
    Cursor& c = m_cursor;
    c.posUs = 0;
    // The step rolls over into the repeat count, then into the next entry, then into the outer
    // loop. With a two-step program and repeat 3, steps 0 and 1 run for repeat 1, 2 and 3 before
    // the next entry.
    if (++c.step >= currentProgram().steps.size()) {
        c.step = 0;
        const int reps = entryRepeats(c.entry);
        if (endless(reps) || c.repeat < reps) {
            ++c.repeat;
        } else {
            c.repeat = 1;
            if (++c.entry >= m_plan.entries.size()) {
                c.entry = 0;
                if (endless(m_plan.outerLoops) || c.outer < m_plan.outerLoops) {
                    ++c.outer;
                } else {
                    // adoptRunLevel runs while the state is still Running, so level() reads the
                    // final step rather than the settings; advance() inside it does nothing,
                    // because m_lastMs already equals the current time.
                    m_cursor = last; // the end: report the last step
                    m_cursor.posUs = stepUs(currentStep());
                    adoptRunLevel();
                    m_state = RunState::Stopped;
                    return;
                }
            }
        }
    }
    beginStep();
}

void MoxModel::advance()
{
    const std::int64_t now = m_now();
    const std::int64_t dtMs = now - m_lastMs;
    m_lastMs = now;
    // The clock moves on even when nothing runs, so time spent paused or stopped is never replayed
    // later.
    if (m_state != RunState::Running || dtMs <= 0) {
        return;
    }
    // 15 ms at speed 0.5 gives 7500 µs; the fraction below 1 µs is kept in m_carryUs for the next
    // call.
    const double du = static_cast<double>(dtMs) * 1000.0 * m_speed + m_carryUs;
    std::int64_t dt = static_cast<std::int64_t>(std::floor(du));
    m_carryUs = du - static_cast<double>(dt);
    std::int64_t budget = kMaxStepsPerUpdate;
    while (dt > 0 && m_state == RunState::Running && --budget > 0) {
        // Time left until the end of the current step; reaching it exactly also finishes the step.
        const std::int64_t rem = stepUs(currentStep()) - m_cursor.posUs;
        if (dt < rem) {
            m_cursor.posUs += dt;
            break;
        }
        dt -= rem;
        m_cursor.posUs += rem;
        finishStep();
        if (m_state != RunState::Running) {
            break;
        }
        // Whole repetitions of a program without pause steps are skipped at once.
        if (m_cursor.step == 0 && m_cursor.posUs == 0) {
            const MoxProgram& p = currentProgram();
            std::int64_t total = 0;
            bool pauses = false;
            for (const MoxStep& s : p.steps) {
                total += stepUs(s);
                pauses = pauses || s.pause != 0;
            }
            const int reps = entryRepeats(m_cursor.entry);
            if (!pauses && total > 0 && dt >= total) {
                std::int64_t k = dt / total;
                if (!endless(reps)) {
                    // Capping k at reps minus repeat leaves the last repetition to be walked step
                    // by step, so finishStep() still moves to the next entry.
                    k = std::min<std::int64_t>(k, reps - m_cursor.repeat);
                }
                if (endless(reps)) {
                    // An endless repeat count wraps within 1 to 1e9 so the int cannot overflow.
                    m_cursor.repeat = static_cast<int>((m_cursor.repeat - 1 + k) % 1'000'000'000 + 1);
                } else {
                    m_cursor.repeat += static_cast<int>(k);
                }
                dt -= k * total;
            }
        }
    }
}

// ---- measurement ----

void MoxModel::adoptRunLevel()
{
    // A program that ends or is stopped leaves its last output setting.
    const Level l = level();
    // The program's cc flag decides whether the DC level is stored as a current or as a voltage.
    m_settings.cc = l.cc;
    (l.cc ? m_settings.curr : m_settings.volt) = l.dc;
    m_settings.acOn = l.acPeak != 0.0;
    (l.cc ? m_settings.currAc : m_settings.voltAc) = l.acPeak;
    m_settings.wave = l.wave;
}

MoxModel::Level MoxModel::level()
{
    advance();
    Level l;
    l.on = m_output;
    if (m_state != RunState::Stopped && !m_plan.entries.isEmpty()) {
        const MoxProgram& p = currentProgram();
        const MoxStep& s = currentStep();
        // A ramp from 0 to 10 at half the step length gives 5; an AC sweep is interpolated the
        // same way.
        const double frac = static_cast<double>(m_cursor.posUs) / static_cast<double>(stepUs(s));
        l.cc = p.cc;
        l.dc = s.ramp ? s.rampStart + (s.value - s.rampStart) * frac : s.value;
        if (s.acOn) {
            l.acPeak = s.acSweep ? s.acStart + (s.acAmplitude - s.acStart) * frac : s.acAmplitude;
            l.wave = s.wave;
        }
    } else {
        l.cc = m_settings.cc;
        l.dc = l.cc ? m_settings.curr : m_settings.volt;
        if (m_settings.acOn) {
            l.acPeak = l.cc ? m_settings.currAc : m_settings.voltAc;
            l.wave = m_settings.wave;
        }
    }
    return l;
}

namespace {

double rmsFactor(int wave)
{
    // Case 1 gives the triangle factor 1/√3, case 2 the square factor 1, and any other wave the
    // sine factor 1/√2.
    switch (wave) {
    case 1:
        return 1.0 / std::sqrt(3.0);
    case 2:
        return 1.0;
    default:
        return 1.0 / std::sqrt(2.0);
    }
}

} // namespace

static double readingOf(bool on, bool cc, double dc, double acPeak, int wave, MoxModel::Quantity q, MoxModel::Reading r,
                        MoxModel::MeasureFunction f, double loadOhm)
{
    // With the output off every reading is 0.
    if (!on) {
        return 0.0;
    }
    const double rms = acPeak * rmsFactor(wave);
    double v = dc;
    switch (r) {
    case MoxModel::Reading::Dc:
        v = dc;
        break;
    case MoxModel::Reading::Ac:
        // In DcAc mode the AC reading combines the DC and RMS parts: DC 3 with RMS 4 reads 5.
        v = f == MoxModel::MeasureFunction::DcAc ? std::sqrt(dc * dc + rms * rms) : rms;
        break;
    case MoxModel::Reading::Max:
        v = dc + acPeak;
        break;
    case MoxModel::Reading::Min:
        v = dc - acPeak;
        break;
    }
    const bool wantVolt = q == MoxModel::Quantity::Volt;
    // Through the load: in CC mode 2 A into 5 Ω reads 10 V; in CV mode the current is the voltage
    // divided by the load.
    if (cc) {
        return wantVolt ? v * loadOhm : v;
    }
    return wantVolt ? v : v / loadOhm;
}

double MoxModel::measure(Quantity q, Reading r)
{
    const Level l = level();
    return readingOf(l.on, l.cc, l.dc, l.acPeak, l.wave, q, r, m_function, m_settings.loadOhm);
}

void MoxModel::initiate()
{
    // A finished earlier measurement is stored first; one that has not finished is simply
    // replaced.
    completeMeasurement();
    m_measuring = true;
    // The aperture is rounded up to whole milliseconds: 0.1 s gives 100 ms.
    m_measureEndMs = m_now() + static_cast<std::int64_t>(std::ceil(m_aperture * 1000.0));
}

void MoxModel::abort()
{
    m_measuring = false;
}

void MoxModel::completeMeasurement()
{
    if (m_measuring && m_now() >= m_measureEndMs) {
        m_measuring = false;
        m_fetched = true;
        // The level is captured when the deadline is noticed, not when initiate() ran; later
        // fetches reuse it.
        m_fetchedLevel = level();
    }
}

bool MoxModel::fetch(Quantity q, Reading r, double* value)
{
    completeMeasurement();
    // fetch fails until a measurement has completed after reset(); the current function and load
    // are then applied to the captured level.
    if (!m_fetched) {
        return false;
    }
    const Level& l = m_fetchedLevel;
    *value = readingOf(l.on, l.cc, l.dc, l.acPeak, l.wave, q, r, m_function, m_settings.loadOhm);
    return true;
}

int MoxModel::operation()
{
    completeMeasurement();
    return m_measuring ? kMeasuringBit : 0;
}

// ---- user-waveform slots ----

QList<qint16> MoxModel::factoryWave(int slot)
{
    // Each slot gets kMoxSlotPoints samples of one period, x from 0 up to but not including 1, in
    // the range ±1, scaled to ±32767.
    QList<qint16> out;
    out.reserve(kMoxSlotPoints);
    constexpr double pi = std::numbers::pi;
    const double zeta[] = {0.1, 0.2, 0.7};
    for (int i = 0; i < kMoxSlotPoints; ++i) {
        const double x = static_cast<double>(i) / kMoxSlotPoints;
        const double s = std::sin(2 * pi * x);
        double y = 0;
        switch (slot) {
        case 1:
            y = -1 + 2 * x;
            break;
        case 2:
            y = 1 - 2 * x;
            break;
        case 3:
            y = 1 - std::exp(-5 * x);
            break;
        case 4:
            y = std::exp(-5 * x);
            break;
        case 5:
            y = std::max(0.0, s);
            break;
        case 6:
            y = std::min(0.0, s);
            break;
        case 7:
            y = std::abs(s);
            break;
        case 8:
            y = -std::abs(s);
            break;
        case 9:
            y = std::sin(pi * x);
            break;
        case 10:
            y = -std::sin(pi * x);
            break;
        default: {
            // Slots 11 and 14 use damping 0.1, slots 12 and 15 use 0.2, and slots 13 and 16 use
            // 0.7, matching the digits in their titles; the natural frequency is 6 cycles per
            // period.
            const int k = (slot - 11) % 3;
            const double z = zeta[k];
            const double w = 2 * pi * 6;
            const double wd = w * std::sqrt(1 - z * z);
            if (slot <= 13) { // step response, peaks below 1.75
                y = (1 - std::exp(-z * w * x) / std::sqrt(1 - z * z) * std::sin(wd * x + std::acos(z))) / 1.75;
            } else { // impulse response
                y = std::exp(-z * w * x) * std::sin(wd * x);
            }
            break;
        }
        }
        // Values are clamped to ±1 before scaling, so 1 becomes 32767 and -1 becomes -32767.
        out.append(static_cast<qint16>(std::lround(std::clamp(y, -1.0, 1.0) * 32767.0)));
    }
    return out;
}

} // namespace ivra::sim
