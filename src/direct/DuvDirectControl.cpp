/*
 * Turns the Duv4w dialog's settings into command lines and hands them to the shared sendOne and
 * sendValue helpers, whose acceptance gates each display change. The two tabs' pages choose which
 * of the four set-point stores a set point comes from. Output ON first asks about a mode whose set
 * points were never sent. Monitoring checks the identity, measures through the driver with the
 * monitor's flags and polls status: code 4 ends monitoring, and any other positive code is a
 * notice that checks the load state once per episode.
 */
#include "direct/DuvDirectControl.h"

#include "direct/DirectTexts.h"
#include "instrument/duv4w/CDuv4w.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

namespace {

using Q = DuvDirectControl::Quantity;

// These are indexed by nMode, m_nCurrRange and m_nVoltRange, which the key table loads within 0 to
// 5, 0 to 2 and 0 to 1.
constexpr const char* kModes[] = {"FUNC CV", "FUNC CC", "FUNC CP", "FUNC CR", "FUNC CCCV", "FUNC CRCV"};
constexpr const char* kCurrentRanges[] = {"CURR:RANG LOW", "CURR:RANG MED", "CURR:RANG HIGH"};
constexpr const char* kVoltageRanges[] = {"VOLT:RANG LOW", "VOLT:RANG HIGH"};

// The item texts of the result box.
QString loadItem(bool on)
{
    return str(144) + (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

} // namespace

DuvDirectControl::DuvDirectControl(CDuv4w& duv, DriverLink& link, Profile& profile, Timers& timers,
                                   Environment environment, QObject* parent)
    : DirectControl(duv, link, profile, timers, std::move(environment), parent), m_duv(duv)
{
    m_settings.load(m_profile);
}

void DuvDirectControl::writeKeys(const QStringList& keys)
{
    m_settings.write(m_profile, keys);
}

SetPointGroup& DuvDirectControl::group(Quantity q)
{
    switch (q) {
    case Q::Res:
        return m_settings.res;
    case Q::Volt:
        return m_settings.volt;
    case Q::Power:
        return m_settings.power;
    case Q::Curr:
        break;
    }
    return m_settings.curr;
}

DuvDirectControl::Quantity DuvDirectControl::quantityOf(Tab tab) const
{
    if (tab == Tab::Current) {
        return page(tab) == 1 ? Q::Res : Q::Curr;
    }
    return page(tab) == 1 ? Q::Power : Q::Volt;
}

// Entry 0 is the current tab's page and entry 1 the voltage tab's. CR+CV (5) gives {1, 0}, the
// resistance and voltage pages, while CV (0) leaves the current tab as it is.
std::array<int, 2> DuvDirectControl::pagesOf(int mode)
{
    switch (mode) {
    case 0: // CV
        return {-1, 0};
    case 1: // CC
        return {0, -1};
    case 2: // CP
        return {-1, 1};
    case 3: // CR
        return {1, -1};
    case 4: // CC+CV
        return {0, 0};
    case 5: // CR+CV
        return {1, 0};
    default:
        return {-1, -1};
    }
}

// Agrees with pagesOf: CC+CV (4) sets both current and voltage, and CR+CV (5) sets resistance and
// voltage.
bool DuvDirectControl::usesQuantity(int mode, Quantity q)
{
    switch (q) {
    case Q::Curr:
        return mode == 1 || mode == 4;
    case Q::Res:
        return mode == 3 || mode == 5;
    case Q::Volt:
        return mode == 0 || mode == 4 || mode == 5;
    case Q::Power:
        return mode == 2;
    }
    return false;
}

void DuvDirectControl::showModePages(int mode)
{
    const std::array<int, 2> pages = pagesOf(mode);
    if (pages[0] >= 0) {
        setPage(Tab::Current, pages[0]);
    }
    if (pages[1] >= 0) {
        setPage(Tab::Voltage, pages[1]);
    }
    Q_EMIT changed();
}

std::array<QString, 3> DuvDirectControl::currentRangeLabels() const
{
    const duvranges::ModelRanges& ranges = duvranges::modelRanges(m_settings.parallel.model);
    // Each range's maximum is multiplied by the parallel factor and shown with two decimals, so a
    // maximum of 0.33 with factor 2 gives "L - 0.66[A]".
    const double f = duvranges::factor(m_settings.parallel);
    std::array<QString, 3> labels;
    const char* formats[] = {"L - %0.2f[A]", "M - %0.2f[A]", "H - %0.2f[A]"};
    for (std::size_t r = 0; r < 3; ++r) {
        labels[r] = num::format(formats[r], {ranges.currentMax[r] * f});
    }
    return labels;
}

QString DuvDirectControl::modelName() const
{
    const int model = m_settings.parallel.model;
    return QString::fromLatin1(
        duvranges::kModelNames[std::size_t(model >= 0 && model < duvranges::ModelCount ? model : 0)]);
}

// ---- Commands.

void DuvDirectControl::setMode()
{
    sendOne(QString::fromLatin1(kModes[m_settings.nMode]), str(269));
}

void DuvDirectControl::setCurrentRange()
{
    sendOne(QString::fromLatin1(kCurrentRanges[m_settings.m_nCurrRange]), str(3209));
}

void DuvDirectControl::setVoltageRange()
{
    sendOne(QString::fromLatin1(kVoltageRanges[m_settings.m_nVoltRange]), str(3210));
}

void DuvDirectControl::setSlewRate()
{
    sendOne(num::checked("CURR:SLEW %.7f", m_settings.DirectSlew, 0.0), str(3211));
}

void DuvDirectControl::readSlewRate()
{
    const DirectSession::Outcome outcome = m_session.send(QStringLiteral("CURR:SLEW?"));
    double value = 0.0;
    // The stored rate changes only when the query was accepted and its reply parses as a number;
    // the result box shows the reply either way.
    if (outcome.accepted() && num::isNumber(outcome.reply, value)) {
        m_settings.DirectSlew = value;
    }
    setResult(outcome.reply, str(3211));
    Q_EMIT changed();
}

void DuvDirectControl::setPoint(Tab tab)
{
    const Quantity q = quantityOf(tab);
    SetPointGroup& target = group(q);
    // The value is clamped to the group's limits, then rounded through its own text so the stored
    // value matches what is sent: a current of 1.234567 becomes 1.23457.
    target.value = target.clamp(target.value);
    // The value as it is sent: its text read back.
    const int decimals = q == Q::Volt ? 3 : q == Q::Power ? 4 : 5;
    const QString text = num::checked(decimals == 3 ? "%.3f" : decimals == 4 ? "%.4f" : "%.5f", target.value);
    // With an empty text nothing is sent and no result is set.
    if (text.isEmpty()) {
        return;
    }
    target.value = num::toDouble(text);
    QString line;
    switch (q) {
    case Q::Curr:
        line = QStringLiteral("CURR ") + text;
        break;
    case Q::Res:
        if (target.value == 0.0) {
            // A conductance of 0 is an open circuit, not the short asked for.
            Notifier::instance().warning(str(3202));
            Q_EMIT changed();
            return;
        }
        // Resistance goes out as a conductance, so a resistance of 10 becomes "COND 0.10000000".
        line = num::checked("COND %.8f", 1.0 / target.value, 0.0);
        break;
    case Q::Volt:
        line = QStringLiteral("VOLT ") + text;
        break;
    case Q::Power:
        line = QStringLiteral("POW ") + text;
        break;
    }
    // Indexed by Quantity in declaration order: Curr 181, Res 182, Volt 180, Power 183.
    static const int items[] = {181, 182, 180, 183};
    sendValue(target, line, str(items[int(q)]));
}

void DuvDirectControl::outputOn()
{
    DuvDirectSettings& s = m_settings;
    // The question of the mode's set points not sent; OK stands for them.
    struct Question {
        std::initializer_list<SetPointGroup*> groups;
        int text = 0;
    };
    // One entry per mode in nMode order; CC+CV and CR+CV list two groups each.
    const Question questions[] = {{{&s.volt}, 3203}, {{&s.curr}, 3204},          {{&s.power}, 3205},
                                  {{&s.res}, 3206},  {{&s.curr, &s.volt}, 3207}, {{&s.res, &s.volt}, 3208}};
    const Question& question = questions[s.nMode];
    bool noneSent = true;
    for (const SetPointGroup* g : question.groups) {
        // The question is asked only when none of the mode's groups is set; one set group is
        // enough to skip it.
        noneSent = noneSent && !g->isSet();
    }
    if (noneSent) {
        if (!confirm(str(question.text))) {
            return;
        }
        for (SetPointGroup* g : question.groups) {
            g->waive();
        }
    }
    if (sendOne(QStringLiteral("OUTP ON"), loadItem(true))) {
        showOutput(true);
    }
}

void DuvDirectControl::outputOff()
{
    if (sendOne(QStringLiteral("OUTP OFF"), loadItem(false))) {
        showOutput(false);
    }
}

void DuvDirectControl::clearAlarm()
{
    sendAlarmClear("OUTP:PROT:CLE");
}

// ---- Monitoring.

bool DuvDirectControl::prepareMonitoring()
{
    // A new run starts with no alarm shown, so its first notice checks the load state again.
    m_alarmShown = false;
    return m_duv.CheckIdentity() == 1;
}

int DuvDirectControl::measure(DirectReadings& readings)
{
    const DirectMonitorSetup& setup = m_monitor.setup();
    const int flags[3] = {setup.voltFlag, setup.currFlag, setup.powerFlag};
    return m_duv.MeasureDirect(readings.curr, readings.volt, readings.power, flags);
}

DirectPoll DuvDirectControl::poll()
{
    const int code = m_duv.ReadStatus();
    // Zero ends an alarm episode, so the next notice checks the load again.
    if (code == 0) {
        m_alarmShown = false;
        return {};
    }
    if (code < 0) {
        return {DirectPoll::Failed, QString()};
    }
    // Code 4 ends monitoring; monitoringAlarmed then shows the load off.
    if (code == 4) {
        return {DirectPoll::Alarm, directtext::alarmNameOf(code)};
    }
    if (!m_alarmShown) {
        // Once an episode: whether the alarm switched the load off.
        const DirectSession::Outcome state = m_session.send(QStringLiteral("OUTP?"));
        // A link failure on the OUTP? query counts as a failed poll, while an instrument error
        // leaves the state unread and the notice stands.
        if (state.result == CommandRole::LinkFailure) {
            return {DirectPoll::Failed, QString()};
        }
        // Only a numeric reply of 0 shows the load off; any other reply leaves the display as it
        // is.
        if (state.accepted() && num::isNumber(state.reply) && num::toInt(state.reply) == 0) {
            showOutput(false);
        }
        m_alarmShown = true;
    }
    return {DirectPoll::Notice, directtext::alarmNameOf(code)};
}

} // namespace ivra
