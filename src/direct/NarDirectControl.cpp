/*
 * Builds one command row per AC-source variant and drives the shared DirectControl machinery with
 * it. Settings go out through selection and sendOne, set points through sendSetPoint with the
 * row's format, and the output and alarm buttons through the base's senders, whose command may be
 * null. The public constructors leave exactly one of m_narla and m_narm set, and every driver call
 * picks its branch by which one that is. Monitoring runs in this order: prepareMonitoring checks
 * the identity and fixes m_phases, and each measure stores the Narla's replies in m_replyFields.
 * fileFields then writes those fields under the per-phase headers that fileTitles makes. poll
 * reads the variant's status and updates the range and mode boxes through showModeWord.
 */
#include "direct/NarDirectControl.h"

#include "direct/DirectTexts.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narm/CNarm.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "run/MonitorColumns.h"

namespace ivra {

NarDirectRow NarDirectRow::of(NarVariant variant)
{
    // A command left null is a button of the variant that reports NG: the
    // Narm and Narw have no alarm clear.
    NarDirectRow r;
    r.variant = variant;
    // Every field a case does not assign stays null from NarDirectRow's defaults, such as the
    // Narm's bank and measuring kinds.
    switch (variant) {
    case NarVariant::Narla:
        r.modes = {"ACDC AC", "ACDC ACS", "ACDC DC", "ACDC ACDC"};
        // Range index 2 is null for the Narla; NarDirectSettings::load resets a stored Narla range
        // above 1 to 0.
        r.ranges = {"RANGE 0", "RANGE 1", nullptr};
        r.bank = "WAVEBANK %d";
        r.voltMeasures = {"VMRMS", "VMPK", "VMAVE"};
        r.currMeasures = {"IMRMS", "IMPK", "IMAVE"};
        // No command of the Narla sets a value or switches the output on
        // outside a sequence: those buttons report NG. "OUT OFF" switches it
        // off, "ALMCLR" clears a failed self test.
        r.outputOff = "OUT OFF";
        r.alarmClear = "ALMCLR";
        break;
    case NarVariant::Narm:
        // Index 1 (AC-S) is null; for the Narm and Narw, NarDirectSettings::load turns a stored
        // mode 1 into 0.
        r.modes = {"OUTP:COUP AC", nullptr, "OUTP:COUP DC", "OUTP:COUP ACDC"};
        r.ranges = {"VOLT:RANG 135", "VOLT:RANG 270", "VOLT:RANG:AUTO ON"};
        r.acSet = "VOLT %.2f";
        r.dcSet = "VOLT:OFFS %.2f";
        r.frequencySet = "FREQ %.2f";
        r.outputOn = "OUTP 1";
        r.outputOff = "OUTP 0";
        break;
    case NarVariant::Narw:
        // The Narw's numbers of its modes are not the radios' indexes.
        r.modes = {"ACDC 0", nullptr, "ACDC 1", "ACDC 2"};
        // Index 2 sends the same command as index 1.
        r.ranges = {"RANGE 100", "RANGE 200", "RANGE 200"};
        r.voltMeasures = {"VMRMS", "VMPK", "VMAVE"};
        r.currMeasures = {"IMRMS", "IMPK", "IMAVE"};
        r.acSet = "ACVSET %.2f";
        r.dcSet = "DCVSET %.2f";
        r.frequencySet = "FSET %.2f";
        r.outputOn = "OUT 1";
        r.outputOff = "OUT 0";
        break;
    }
    return r;
}

// The CNarla serves both as the command channel and as m_narla, and m_narm stays null.
NarDirectControl::NarDirectControl(CNarla& narla, DriverLink& link, Profile& profile, Timers& timers,
                                   Environment environment, QObject* parent)
    : NarDirectControl(NarVariant::Narla, narla, &narla, nullptr, link, profile, timers, std::move(environment), parent)
{
}

// A Narla variant passed with a CNarm becomes the Narm, so the row never asks m_narla for the
// Narla's calls while it is null.
NarDirectControl::NarDirectControl(NarVariant variant, CNarm& narm, DriverLink& link, Profile& profile, Timers& timers,
                                   Environment environment, QObject* parent)
    : NarDirectControl(variant == NarVariant::Narla ? NarVariant::Narm : variant, narm, nullptr, &narm, link, profile,
                       timers, std::move(environment), parent)
{
}

NarDirectControl::NarDirectControl(NarVariant variant, CommandRole& commands, CNarla* narla, CNarm* narm,
                                   DriverLink& link, Profile& profile, Timers& timers, Environment environment,
                                   QObject* parent)
    : DirectControl(commands, link, profile, timers, std::move(environment), parent), m_row(NarDirectRow::of(variant)),
      m_narla(narla), m_narm(narm)
{
    // The load comes after m_row is built and takes the variant, so the hidden selections and
    // radio indexes match this variant.
    m_settings.load(m_profile, variant);
}

void NarDirectControl::writeKeys(const QStringList& keys)
{
    m_settings.write(m_profile, keys);
}

SetPointGroup& NarDirectControl::group(Group g)
{
    // Group::Ac breaks out to the return after the switch, as does any value outside the enum.
    switch (g) {
    case Group::Dc:
        return m_settings.dc;
    case Group::Frequency:
        return m_settings.frequency;
    case Group::Ac:
        break;
    }
    return m_settings.ac;
}

// ---- Instrument settings.

bool NarDirectControl::selection(const char* command, const QString& item)
{
    // A selection without a command (a radio the variant hides) sends nothing.
    return command != nullptr && sendOne(QString::fromLatin1(command), item);
}

void NarDirectControl::setMode()
{
    // nMode indexes the four-entry modes array; the key table keeps it in 0..3, and a null entry
    // sends nothing.
    selection(m_row.modes[std::size_t(m_settings.nMode)], str(269));
}

void NarDirectControl::setRange()
{
    selection(m_row.ranges[std::size_t(m_settings.nRange)], str(287));
}

void NarDirectControl::setBank()
{
    // Only the Narla's row has a bank format; for the others this call sends nothing.
    if (m_row.bank) {
        // For example, bank 7 formats as "WAVEBANK 7".
        sendOne(num::sprintf(m_row.bank, m_settings.nBank), str(415));
    }
}

void NarDirectControl::setVoltMeasure()
{
    // The Narm's row has no measuring kinds, so for it selection gets null and sends nothing.
    selection(m_row.voltMeasures[std::size_t(m_settings.nVoltMode)], str(288));
}

void NarDirectControl::setCurrMeasure()
{
    selection(m_row.currMeasures[std::size_t(m_settings.nCurrMode)], str(289));
}

// ---- Set points and output.

void NarDirectControl::setPoint(Group g)
{
    // The Narla's row leaves all three formats null, so sendSetPoint receives null for it.
    const char* format = g == Group::Ac ? m_row.acSet : g == Group::Dc ? m_row.dcSet : m_row.frequencySet;
    // The Narla names its AC voltage with text 180 (voltage), the Narm and
    // Narw with text 119 (AC voltage).
    const int acItem = m_row.variant == NarVariant::Narla ? 180 : 119;
    sendSetPoint(group(g), format, str(g == Group::Ac ? acItem : g == Group::Dc ? 120 : 187));
}

void NarDirectControl::outputOn()
{
    const int mode = m_settings.nMode;
    // Modes 0, 1 and 3 ask about the AC value and mode 2 skips it. A refused question returns
    // before any output command is sent.
    if (mode != 2 && !askOnce(m_settings.ac, str(615))) {
        return;
    }
    // Only modes 2 and 3 ask about the DC value. For example, nMode 3 asks AC then DC, nMode 0
    // asks AC only and nMode 2 asks DC only.
    if ((mode == 2 || mode == 3) && !askOnce(m_settings.dc, str(616))) {
        return;
    }
    // The Narla's row has no output-on command.
    sendOutputSwitch(m_row.outputOn, true);
}

void NarDirectControl::outputOff()
{
    sendOutputSwitch(m_row.outputOff, false);
}

void NarDirectControl::clearAlarm()
{
    // Only the Narla's row has an alarm-clear command; the Narm and Narw pass null.
    sendAlarmClear(m_row.alarmClear);
}

// ---- Monitoring.

bool NarDirectControl::prepareMonitoring()
{
    // The fields are cleared first, so a failed check or a non-Narla session leaves no earlier
    // replies for fileFields.
    m_replyFields = {};
    if (m_narla) {
        if (m_narla->CheckIdentity() != 1) {
            return false;
        }
        // Without the polyphase option there is 1 phase, with it and the two-phase option 2, and
        // otherwise 3.
        m_phases = m_narla->PolyphaseOption() == 0 ? 1 : m_narla->TwoPhaseOption() != 0 ? 2 : 3;
        return true;
    }
    m_phases = 1;
    return m_narm->CheckIdentity() == 1;
}

QStringList NarDirectControl::phaseFields(const QString& reply, int quantity, int phases)
{
    // A single phase gives one column for every quantity. With more phases, power (quantity 2)
    // gets one extra column for the sum, so 3 phases give 3, 3 and 4.
    const int columns = phases == 1 ? 1 : quantity == 2 ? phases + 1 : phases;
    QStringList fields;
    // An empty reply adds no fields here, and the padding alone supplies the columns.
    if (!reply.isEmpty()) {
        fields = reply.split(u',');
    }
    // The loop only pads and never cuts, so a reply with more fields than columns keeps them all.
    // For example, power "1.0,2.0" with 3 phases becomes "1.0", "2.0", "", "".
    while (fields.size() < columns) {
        fields << QString();
    }
    return fields;
}

int NarDirectControl::measure(DirectReadings& readings)
{
    const DirectMonitorSetup& setup = m_monitor.setup();
    if (m_narm) {
        QString coupling;
        const int result = m_narm->MeasureDirect(readings.curr, readings.volt, readings.power, coupling, setup.voltFlag,
                                                 setup.currFlag, setup.powerFlag);
        // The coupling replaces the mode box only on result 1; the readings are filled by
        // MeasureDirect whatever it returns.
        if (result == 1) {
            m_modeText = coupling;
        }
        return result;
    }
    std::array<QString, 3> replies; // current, voltage, power
    const int result =
        m_narla->MeasureDirect(replies[0], replies[1], replies[2], setup.voltFlag, setup.currFlag, setup.powerFlag);
    // Each reply in its columns, whatever the result; the first field that
    // holds a value is the reading shown (none: the reading stays).
    QString* readingOf[3] = {&readings.curr, &readings.volt, &readings.power};
    for (std::size_t q = 0; q < 3; ++q) {
        // The reply index doubles as the quantity number, so the order current, voltage, power
        // must match phaseFields' quantities.
        m_replyFields[q] = phaseFields(replies[q], int(q), m_phases);
        for (const QString& field : std::as_const(m_replyFields[q])) {
            // Fields are trimmed before the test, so " " counts as empty; fields " ", "12.3 " give
            // the reading "12.3".
            if (!field.trimmed().isEmpty()) {
                *readingOf[q] = field.trimmed();
                break;
            }
        }
    }
    return result;
}

void NarDirectControl::showModeWord(int word)
{
    // Bit 4 gives the 200 range, otherwise 100. Then the first matching bit of 8 (Narla only), 2
    // and 1 names the mode; for example, word 6 shows "200" and "AC+DC".
    m_rangeText = (word & 4) != 0 ? QStringLiteral("200") : QStringLiteral("100");
    if (m_row.variant == NarVariant::Narla && (word & 8) != 0) {
        m_modeText = QStringLiteral("AC-S");
    } else if ((word & 2) != 0) {
        m_modeText = QStringLiteral("AC+DC");
    } else if ((word & 1) != 0) {
        m_modeText = QStringLiteral("DC");
    } else {
        m_modeText = QStringLiteral("AC");
    }
}

DirectPoll NarDirectControl::poll()
{
    switch (m_row.variant) {
    case NarVariant::Narla: {
        int status = 0;
        // A status read that succeeds is not an alarm and updates the range and mode boxes.
        if (m_narla->ReadStatus(status) == 1) {
            showModeWord(status);
            return {};
        }
        // A self test that did not pass is the Narla's alarm.
        return status == 255 ? DirectPoll{DirectPoll::Alarm, QStringLiteral("ALARM")}
                             : DirectPoll{DirectPoll::Failed, QString()};
    }
    case NarVariant::Narm: {
        // 0 means no alarm, a negative code a failed read, and a positive code an alarm that
        // alarmNameOf names.
        const int code = m_narm->ReadStatus();
        if (code == 0) {
            return {};
        }
        return code < 0 ? DirectPoll{DirectPoll::Failed, QString()}
                        : DirectPoll{DirectPoll::Alarm, directtext::alarmNameOf(code)};
    }
    case NarVariant::Narw: {
        // A failed mode query has been shown by the driver; the poll counts
        // as one without an alarm, and the boxes keep what they showed.
        int word = 0;
        bool modeRead = false;
        // The mode word is used only when modeRead says the query succeeded.
        const int code = m_narm->ReadStatusNarw(word, &modeRead);
        if (code == 0) {
            if (modeRead) {
                showModeWord(word);
            }
            return {};
        }
        return code < 0 ? DirectPoll{DirectPoll::Failed, QString()}
                        : DirectPoll{DirectPoll::Alarm, QStringLiteral("ALARM")};
    }
    }
    // This is reached only by a value outside the enum.
    return {};
}

QStringList NarDirectControl::fileTitles(int passTime) const
{
    if (m_row.variant != NarVariant::Narla) {
        return DirectControl::fileTitles(passTime);
    }
    // The Narla's titles line up with phaseFields' columns. For example, 2 phases give Time, U[A],
    // V[A], U[V], V[V], U[W], V[W], U+V[W], which is 1 + 2 + 2 + 3 fields.
    QStringList titles = {MonitorColumns::title(MC_TIME, passTime)};
    if (m_phases == 1) {
        titles << MonitorColumns::title(MC_CURR, passTime) << MonitorColumns::title(MC_VOLT, passTime)
               << MonitorColumns::title(MC_POWER, passTime);
        return titles;
    }
    const QStringList phaseNames = m_phases == 2
                                       ? QStringList{QStringLiteral("U"), QStringLiteral("V")}
                                       : QStringList{QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
    for (const char* unitText : {"[A]", "[V]", "[W]"}) {
        for (const QString& phase : phaseNames) {
            titles << phase + QString::fromLatin1(unitText);
        }
    }
    titles << phaseNames.join(u'+') + QStringLiteral("[W]");
    return titles;
}

QStringList NarDirectControl::fileFields(const QString& time, const DirectReadings& readings, int passTime) const
{
    if (m_row.variant != NarVariant::Narla) {
        return DirectControl::fileFields(time, readings, passTime);
    }
    QStringList fields = {time};
    // The Narla's fields come from the last measurement's m_replyFields, not from readings, so
    // every phase is written.
    for (const QStringList& quantity : m_replyFields) {
        fields << quantity;
    }
    return fields;
}

} // namespace ivra
