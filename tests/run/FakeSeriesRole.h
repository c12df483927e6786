#pragma once
// A scripted instrument of the series-run role (Narla, Duv4w, Zok) for the
// run controller: what each call answers, and the calls it received.

#include "instrument/roles/CommandRole.h"
#include "instrument/roles/SeriesRunRole.h"
#include "platform/NumberText.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace ivra::test {

class FakeSeriesRole final : public SeriesRunRole, public CommandRole {
public:
    int runResult = 1;
    QString firstCurr = QStringLiteral("0.100");
    QString firstVolt = QStringLiteral("1.000");
    QString firstPower = QStringLiteral("0.100");
    int clearedWith = -1; // the clearProtection the last start was given
    // Poll: the default reports loop 1, step 1, sequence "1", running.
    std::function<int(SeriesPoll&)> poll = [](SeriesPoll& p) {
        p.loop = QStringLiteral("1");
        p.step = QStringLiteral("1");
        p.sequence = QStringLiteral("1");
        return int(PollRunning);
    };
    SeriesPoll lastPoll;
    // Measure: voltage = the sample's number, current a tenth, power their product.
    std::function<int(QString&, QString&, QString&)> measure = [this](QString& curr, QString& volt, QString& power) {
        ++samples;
        volt = num::fixed(samples, 3);
        curr = num::fixed(samples / 10.0, 3);
        power = num::fixed(samples * samples / 10.0, 3);
        return 1;
    };
    int stopResult = 1;
    int stopBits = 0;
    int endRuns = 0;
    // SendCommand: the reply and result of each command (default "OK", 1).
    QMap<QString, QString> replies;
    QMap<QString, int> results;

    QStringList calls;
    int samples = 0;
    std::function<void()> closeLink()
    {
        return [this] { calls << QStringLiteral("close"); };
    }

    int Run(QString& current, QString& voltage, QString& power, int clearProtection,
            const ConfigSettings& config) override
    {
        calls << QStringLiteral("run");
        clearedWith = clearProtection;
        if (runResult == 1 && config.monitor.File == 1 && config.monitor.MonStart == 1) {
            current = firstCurr;
            voltage = firstVolt;
            power = firstPower;
        }
        return runResult;
    }
    int PollStatus(SeriesPoll& p, const RunSettings&) override
    {
        calls << QStringLiteral("poll");
        const int r = poll(p);
        lastPoll = p;
        return r;
    }
    int Stop(int& alarmBits, const RunSettings&) override
    {
        calls << QStringLiteral("stop");
        alarmBits = stopBits;
        return stopResult;
    }
    int Measure(QString& current, QString& voltage, QString& power, const MonitorSettings&) override
    {
        return measure(current, voltage, power);
    }
    int EndRun() override
    {
        calls << QStringLiteral("end run");
        ++endRuns;
        return 1;
    }

    int SendCommand(const QString& command, QString& reply, int, int) override
    {
        calls << QStringLiteral("send ") + command;
        reply = replies.value(command, QStringLiteral("OK"));
        return results.value(command, 1);
    }
    int CheckIdentity() override { return 1; }
    void ResetIdentity() override {}
};

} // namespace ivra::test
