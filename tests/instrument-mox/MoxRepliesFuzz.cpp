// libFuzzer target over what the Mox driver reads from an instrument: the
// identity, the error queue, a program read back, the run state, measurements,
// the alarm status and the user waveforms as definite-length blocks or value
// by value. The first byte picks the job and its settings; the rest is the
// byte stream the instrument sends, read through a transport the way a socket
// is read (lines up to LF, blocks by their length, in pieces the second byte
// sizes). Nothing may crash, leak or trip a sanitizer, and what a job reports
// as read must be whole: every number of a program read back and of a
// measurement finite.

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "document/StepColumn.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxReadBack.h"
#include "instrument/roles/ProgramReadBack.h"
#include "support/ReplyStream.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace {

using ivra::test::require;

struct Bench : ivra::test::ReplyBench {
    Bench() : settings(ivra::ConfigSettings::defaults(ivra::MachineKind::Mox, QStringLiteral("/nonexistent/"))) {}
    ivra::ConfigSettings settings;
};

Bench& bench()
{
    static Bench b;
    return b;
}

using ivra::test::isFiniteNumber;

void runJob(ivra::CMox& mox, ivra::ConfigSettings& config, int job, int flags)
{
    QString a;
    QString b;
    QString title;
    int value = 0;
    switch (job) {
    case 0: { // identity, then a query with its error check
        int firmware = 0;
        mox.IsNewFirmware(firmware);
        const int r = mox.SendCommand(QStringLiteral("OUTP?"), a, 0, 0);
        require(r >= -1 && r <= 1);
        break;
    }
    case 1: { // a program read back
        ivra::ProgramReadBack read;
        if (mox.ReadProgram(1 + flags % 16, config.mode, read) == 1) {
            require(read.stepCount >= 0 && read.stepCount <= ivra::StepTable::RowCount);
            require(read.rows.size() == read.stepCount && read.times.size() == read.stepCount);
            for (const QStringList& row : read.rows) {
                require(row.size() == ivra::StepColumn::Count);
                for (const int column : ivra::moxread::kColumns) {
                    require(isFiniteNumber(row[column]));
                }
            }
            for (const QString& time : read.times) {
                require(isFiniteNumber(time));
            }
        }
        break;
    }
    case 2: { // the run state while a program runs
        config.run.OutOff = flags & 1;
        const int r = mox.PollStatus(a, b, title, value, config.run);
        require(r >= ivra::RunRole::RunStateFailed && r <= ivra::RunRole::RunStatePaused);
        break;
    }
    case 3: // measurements of the monitor, plain or timed
        config.monitor.Curr = flags & 1;
        config.monitor.Volt = (flags >> 1) & 1;
        config.monitor.bMeasTime = (flags >> 2) & 1;
        if (mox.Measure(a, b, (flags >> 3) % 5, (flags >> 6) & 1, config.monitor) == 1) {
            require((a.isEmpty() || isFiniteNumber(a)) && (b.isEmpty() || isFiniteNumber(b)));
        }
        break;
    case 4: { // the alarm status
        const int code = mox.ReadStatus();
        require(code == -1 || code == 0 || code == 1 || code == 2 || code == 3 || code == 4 || code == 9);
        break;
    }
    case 5:
    case 6: { // a user waveform as one block, or value by value
        QList<std::int16_t> samples;
        if (mox.ReadUserWave(1 + flags % 16, samples, title, job == 5, nullptr) == 1) {
            require(samples.size() == 1024);
        }
        break;
    }
    case 7: { // the titles of the sixteen slots
        QStringList titles;
        const int r = mox.ReadUserWaveTitles(titles);
        require(titles.size() <= 16 && (r != 1 || titles.size() == 16));
        break;
    }
    case 8: // a run's start and its end
        mox.Run(a, b, flags & 1, (flags >> 1) & 1, 3, 3, (flags >> 2) & 1, config);
        mox.Stop(value, config.run);
        break;
    default: { // the identity as the driver reads it
        int firmware = 0;
        QString line;
        bench().transport.Open();
        if (bench().transport.ReadLine(line)) {
            ivra::CMox::ParseIdentity(line, firmware);
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    Bench& b = bench();
    const QByteArray stream(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    b.transport.reset(stream, 1 + data[1] % 64);
    ivra::TransportDriverLink link(b.transport);
    ivra::CMox mox(link);
    ivra::ConfigSettings config = b.settings;
    runJob(mox, config, data[0] % 10, data[0] / 10);
    return 0;
}
