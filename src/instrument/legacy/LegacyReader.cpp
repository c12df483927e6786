// The program reader of the legacy memory series.
#include "document/StepColumn.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/legacy/LegacyDriver.h"
#include "instrument/legacy/LegacyTexts.h"
#include "instrument/roles/ReadTimes.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <cmath>

namespace ivra {
namespace {

// Where the legacy series' step times change their unit.
constexpr ReadTimeRule kTimeRule = {999.9, 59994, true, 0};

} // namespace

// Takes the mode query's reply as a sequence code, accepting only 1 to 99, a code that maps to a
// type, and a type the series either writes or only reads. An empty reply and an unusable code
// give different messages, and the link is refused in both cases.
bool LegacyDriver::readMode(LegacySequence& s)
{
    LegacyExchange& x = m_exchange;
    QString reply;
    if (!x.exchange(m_series.modeQuery, &reply, false)) {
        return false;
    }
    if (reply.trimmed().isEmpty()) {
        x.refuse(legacytext::noSequenceMode());
        return false;
    }
    long long code = 0;
    s = legacycmd::wholeNumber(reply, code) && code > 0 && code < 100 ? legacycmd::sequenceOfCode(int(code))
                                                                      : LegacySequence::None;
    if (s == LegacySequence::None || !((m_series.sequences | m_series.readOnlySequences) & sequenceBit(s))) {
        x.refuse(exchangetext::badSequenceMode());
        return false;
    }
    return true;
}

// Builds a local read-back and copies it into result only when the guarded job returns 1, so a
// failed read leaves result untouched. The program number must lie between 1 and 999, and it is
// checked before the link is opened.
int LegacyDriver::ReadProgram(const ConfigSettings& config, ProgramReadBack& result)
{
    const int program = config.transfer.ReadProgNo;
    if (program < 1 || program > 999) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    LegacyExchange& x = m_exchange;
    ProgramReadBack read;
    read.mode = config.mode;
    read.columns = legacycmd::readColumns(m_series.layout);
    // The speed, fast interval and per-step limits as read.
    SeriesSettings series = config.series;
    const int ok = x.guarded([&] {
        if (!x.openChecked()) {
            return 0;
        }
        if (m_series.editState && !x.send(QString::fromLatin1(legacycmd::kEditState))) {
            return 0;
        }
        LegacySequence s = LegacySequence::None;
        // modeFirst decides whether the mode query runs before or after the header query; either
        // way readMode runs exactly once.
        if (m_series.modeFirst && !readMode(s)) {
            return 0;
        }
        // Over RS-232C older firmware does not answer the header query.
        const bool serial = config.iface.Interface == 0;
        // The header query is skipped only over serial (Interface 0) with a positive firmware gate
        // the firmware fails. Without the header, Repeat keeps the configured value and no fast
        // interval is read.
        const bool asks =
            !serial || m_series.firmwareGate <= 0 || LegacyExchange::FirmwareGate(x.firmware(), m_series.firmwareGate);
        QStringList header;
        if (asks) {
            QString reply;
            if (!x.exchange(legacycmd::headerQuery(m_series, program), &reply, false)) {
                return 0;
            }
            header = LegacyExchange::Fields(reply);
            // The repeat count is the third field and must be 0 to 65535; a missing field counts
            // as 0 only when the series has missingRepeatIsZero.
            const bool missing = header.size() < 3 || header[2].trimmed().isEmpty();
            long long repeat = 0;
            if (missing && m_series.missingRepeatIsZero) {
                repeat = 0;
            } else if (missing || !legacycmd::wholeNumber(header[2], repeat) || repeat < 0 || repeat > 65535) {
                x.refuse(legacytext::noRepeatCount());
                return 0;
            }
            read.mode.Repeat = int(repeat);
        }
        if (!m_series.modeFirst && !readMode(s)) {
            return 0;
        }
        const bool withLimits = (m_series.sequences & sequenceBit(LegacySequence::Cvcc)) != 0;
        legacycmd::applySequence(s, withLimits, read.mode, series);
        read.seqMode = series.SeqMode;
        if (withLimits) {
            read.series.bCv = series.bCv;
            read.series.bCc = series.bCc;
        }
        // The interval defaults to the configured SeqTime in ms with one decimal. For a fast type,
        // the sixth header field, in seconds, replaces it, so a field of "0.5" gives "500.0".
        QString interval = num::fixed(series.SeqTime, 1);
        if (legacycmd::isFast(s) && asks && (m_series.intervalOverSerial || !serial)) {
            const QString field = header.size() > 5 ? header[5].trimmed() : QString();
            const double seconds = num::toDouble(field);
            if (!num::isNumber(field) || !(seconds > 0) || !std::isfinite(seconds)) {
                x.refuse(legacytext::noInterval());
                return 0;
            }
            series.SeqTime = seconds * 1000.0;
            read.series.SeqTime = series.SeqTime;
            interval = num::fixed(series.SeqTime, 1);
        }
        if (!x.send(legacycmd::programLine(program))) {
            return 0;
        }
        // Steps are queried from 1 until the reply is "EOS"; after 1024 steps the loop simply
        // ends. stepCount always holds the last step accepted.
        for (int n = 1; n <= legacycmd::kMaxSteps; ++n) {
            QString reply;
            if (!x.exchange(legacycmd::stepQuery(m_series, n), &reply, false)) {
                return 0;
            }
            if (reply.trimmed() == QLatin1String(legacycmd::kEndOfSequence)) {
                break;
            }
            QStringList cells(StepColumn::Count);
            QString time;
            if (!legacycmd::readStep(reply, n, s, m_series, interval, cells, time)) {
                x.refuse(legacytext::badStep());
                return 0;
            }
            read.rows << cells;
            read.times << time;
            read.stepCount = n;
        }
        // Fast sequences keep their times as read; other step times are converted by kTimeRule.
        if (!legacycmd::isFast(s)) {
            ConvertReadTimes(read, kTimeRule);
        }
        // A failed close fails the whole read, and the rows gathered so far are discarded.
        return x.close() ? 1 : 0;
    });
    if (ok) {
        result = read;
    }
    return ok;
}

} // namespace ivra
