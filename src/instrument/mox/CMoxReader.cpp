// The program reader of the Mox driver.
#include "document/StepColumn.h"
#include "document/WaveNames.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxCommands.h"
#include "instrument/mox/MoxReadBack.h"
#include "instrument/mox/MoxTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {
namespace {

namespace col = StepColumn;

// The waveform number of a function reply: the longest keyword it holds,
// 19 when none.
int waveNumber(const QString& function)
{
    // 19 is what a reply containing no known keyword gives.
    int wave = 19;
    int longest = 0;
    const QStringList& keywords = WaveNames::MoxWaveKeywords();
    for (int i = 0; i < int(keywords.size()); ++i) {
        const QString& keyword = keywords[i];
        // The longest matching keyword wins, so a short keyword inside a longer one cannot
        // override it. On equal lengths the lower index stays.
        if (keyword.size() > longest && function.contains(keyword)) {
            wave = i;
            longest = int(keyword.size());
        }
    }
    return wave;
}

// Reads step `step` of the selected program into the cells of one row and
// its time in seconds.
bool readStep(ScpiExchange& x, const moxcmd::StepQueries& q, int step, QStringList& c, QString& time)
{
    QStringList t;
    // The step is selected first; every query after it refers to that step.
    if (!x.send(moxcmd::selectStep(step)) || !x.queryTokens(q.value, t, 1, 1)) {
        return false;
    }
    c[col::Value] = num::fixed(num::toDouble(t[0]), 3);
    // A second token containing RAMP marks a ramp transition; otherwise the cell is "0".
    c[col::Transition] =
        t.size() > 1 && t[1].contains(QStringLiteral("RAMP")) ? QStringLiteral("1") : QStringLiteral("0");
    if (!x.queryTokens(q.ramp, t, 1, 1)) {
        return false;
    }
    c[col::RampStart] = num::fixed(num::toDouble(t[0]), 3);
    if (!x.queryTokens(q.time, t, 1, 1)) {
        return false;
    }
    // The time stays in seconds with four decimals; ConvertReadTimes turns it into cells once all
    // rows are read.
    time = num::fixed(num::toDouble(t[0]), 4);
    // The output, trigger, pause and AC cells are flags: anything but 0 or 1
    // is no step of a program.
    const auto flags = [&](const QString& query, std::initializer_list<int> columns) {
        // The count is the number of columns; the mask is 7 for three columns and 1 for one.
        if (!x.queryTokens(query, t, int(columns.size()), (1u << columns.size()) - 1)) {
            return false;
        }
        int i = 0;
        for (const int column : columns) {
            const double v = num::toDouble(t[i++]);
            // Any value other than 0 or 1 is reported through badReply with the joined reply and
            // ends the read.
            if (v != 0.0 && v != 1.0) {
                x.badReply(query, t.join(u','));
                return false;
            }
            c[column] = num::format("%d", {int(v)});
        }
        return true;
    };
    // The state reply gives output, trigger and pause in that order; the AC state reply gives one
    // flag.
    if (!flags(q.state, {col::Output, col::Trigger, col::Pause}) || !flags(q.acState, {col::AcOn})) {
        return false;
    }
    if (!x.queryTokens(q.function, t, 1, 0)) {
        return false;
    }
    // The whole function reply, rejoined with commas, is searched for keywords.
    c[col::Wave] = num::format("%d", {waveNumber(t.join(u','))});
    if (!x.queryTokens(q.amplitude, t, 1, 1)) {
        return false;
    }
    c[col::AmplitudeEnd] = num::fixed(num::toDouble(t[0]), 2);
    // The start amplitude equals the end amplitude unless the reply's second token reports a
    // sweep.
    c[col::AmplitudeStart] = c[col::AmplitudeEnd];
    if (t.size() > 1 && t[1].contains(QStringLiteral("SWE"))) {
        if (!x.queryTokens(q.amplitudeSweep, t, 1, 1)) {
            return false;
        }
        c[col::AmplitudeStart] = num::fixed(num::toDouble(t[0]), 2);
    }
    if (!x.queryTokens(q.frequency, t, 1, 1)) {
        return false;
    }
    c[col::FrequencyEnd] = num::fixed(num::toDouble(t[0]), 2);
    c[col::Frequency] = c[col::FrequencyEnd];
    c[col::Sweep] = QStringLiteral("0");
    if (t.size() > 1 && t[1].contains(QStringLiteral("SWE"))) {
        if (!x.queryTokens(q.frequencySweep, t, 2, 2)) {
            return false;
        }
        // A first token containing LOG makes the sweep "1"; the second token is the start
        // frequency.
        c[col::Sweep] = t[0].contains(QStringLiteral("LOG")) ? QStringLiteral("1") : QStringLiteral("0");
        c[col::Frequency] = num::fixed(num::toDouble(t[1]), 2);
    }
    if (!x.queryTokens(q.phase, t, 1, 1)) {
        return false;
    }
    c[col::Phase] = num::format("%d", {num::toInt(t[0])});
    // A second token containing '0' or OFF forces the phase to 0.
    if (t.size() > 1 && (t[1].contains(u'0') || t[1].contains(QStringLiteral("OFF")))) {
        c[col::Phase] = QStringLiteral("0");
    }
    if (!x.queryTokens(q.duty, t, 1, 1)) {
        return false;
    }
    c[col::Duty] = num::fixed(num::toDouble(t[0]), 1);
    return true;
}

} // namespace

int CMox::ReadProgram(int program, const MoxModeSettings& current, ProgramReadBack& result)
{
    // Only programs 1 to 16 are accepted; anything else warns and returns 0 before the link is
    // touched.
    if (program < 1 || program > 16) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    ScpiExchange& x = m_exchange;
    ProgramReadBack read;
    // Read-back starts from the caller's settings, so fields not queried keep their values.
    read.mode = current;
    read.columns = moxread::kColumns;
    // Every step inside returns 0 on failure, which ends the exchange at that step.
    const int ok = x.guarded([&] {
        if (!x.openChecked() || !x.send(moxcmd::selectProgram(program))) {
            return 0;
        }
        // The polarity reply is chosen between BIP and UNIP into SeqMode2, and the mode reply
        // between CV and CC into Mode.
        if (!x.queryChoice(moxcmd::kPolarityQuery, QStringLiteral("BIP"), QStringLiteral("UNIP"),
                           moxtext::polarityError(), read.mode.SeqMode2) ||
            !x.queryChoice(moxcmd::kModeQuery, QStringLiteral("CV"), QStringLiteral("CC"),
                           exchangetext::badSequenceMode(), read.mode.Mode)) {
            return 0;
        }
        double loop = 0;
        double count = 0;
        if (!x.queryNumber(moxcmd::kLoopQuery, loop) || !x.queryNumber(moxcmd::kStepCount, count)) {
            return 0;
        }
        // The loop count must be a whole number from 1 to kEndlessLoops; e.g. 2.5 is refused
        // through badReply.
        if (loop < 1 || loop > moxcmd::kEndlessLoops || loop != int(loop)) {
            x.badReply(moxcmd::kLoopQuery, num::format("%g", {loop}));
            return 0;
        }
        const int loops = int(loop);
        // kEndlessLoops means an endless run: bInf becomes 1 and Repeat 1.
        read.mode.bInf = loops == moxcmd::kEndlessLoops ? 1 : 0;
        read.mode.Repeat = loops == moxcmd::kEndlessLoops ? 1 : loops;
        if (count < 0 || count > 1024 || count != int(count)) {
            // The step count must be whole and from 0 to 1024. It is clamped to ±1e9 before the
            // int conversion so that a huge reply still gives a sane number in the message.
            x.refuse(exchangetext::badStepCount(int(qBound(-1e9, count, 1e9)), 1024));
            return 0;
        }
        read.stepCount = int(count);
        const moxcmd::StepQueries queries = moxcmd::stepQueries(read.mode);
        // Steps are numbered from 1; a count of 0 reads no rows.
        for (int s = 1; s <= read.stepCount; ++s) {
            QStringList cells(StepColumn::Count);
            QString time;
            if (!readStep(x, queries, s, cells, time)) {
                return 0;
            }
            read.rows << cells;
            read.times << time;
        }
        moxread::ConvertReadTimes(read);
        // Every step read fills these columns, so all of their flags are set; group stays off.
        read.mode.bRamp = read.mode.bOut = read.mode.bTrig = read.mode.bPause = read.mode.bAc = 1;
        read.mode.bAmp = read.mode.bFreq = read.mode.bPhase = read.mode.bDuty = 1;
        read.mode.bGroup = 0;
        // The read counts as a success only if closing the link also succeeds.
        return x.close() ? 1 : 0;
    });
    // On failure result is left untouched; the partial read is discarded.
    if (ok) {
        result = read;
    }
    return ok;
}

} // namespace ivra
