#pragma once
// A scripted instrument for the run controller: what each run-role and
// command-role call answers, and the calls it received.

#include "instrument/roles/CommandRole.h"
#include "instrument/roles/RunRole.h"
#include "platform/NumberText.h"

#include <QStringList>

#include <functional>

namespace ivra::test {

class FakeRunRole final : public RunRole, public CommandRole {
public:
    // Run: result, and the first measurement it leaves in the texts.
    int runResult = 1;
    QString firstCurr = QStringLiteral("0.100");
    QString firstVolt = QStringLiteral("1.000");
    // Poll: the default reports loop 1, step 1, title "P1", running.
    std::function<int(QString& loop, QString& step, QString& title, int& questionable)> poll =
        [](QString& loop, QString& step, QString& title, int&) {
            loop = QStringLiteral("1");
            step = QStringLiteral("1");
            title = QStringLiteral("P1");
            return RunStateRunning;
        };
    // Measure: the default gives voltage = the sample's number, current a tenth of it.
    std::function<int(QString& curr, QString& volt)> measure = [this](QString& curr, QString& volt) {
        ++samples;
        volt = num::fixed(samples, 3);
        curr = num::fixed(samples / 10.0, 3);
        return 1;
    };
    int pollAlarm = 0; // what PollAlarm gives after each poll
    int stopResult = 1;
    int stopBits = 0;
    int continueResult = 1;
    int sendResult = 1;
    QString sendReply = QStringLiteral("OK");

    QStringList calls;
    bool keepCalls = true; // off for long runs
    int samples = 0;
    std::function<void()> closeLink()
    {
        return [this] { calls << QStringLiteral("close"); };
    }

    int Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
            const ConfigSettings& config) override
    {
        calls << num::sprintf("run %d %d %d %d %d %d", group, polarity, voltResponse, currResponse, mode,
                              config.mode.Mode);
        if (runResult == 1 && config.monitor.File == 1 && config.monitor.MonStart == 1) {
            current = firstCurr;
            voltage = firstVolt;
        }
        return runResult;
    }
    int PollStatus(QString& field1, QString& field2, QString& title, int& questionable, const RunSettings&) override
    {
        if (keepCalls) {
            calls << QStringLiteral("poll");
        }
        return poll(field1, field2, title, questionable);
    }
    int PollAlarm() const override { return pollAlarm; }
    int Continue() override
    {
        calls << QStringLiteral("continue");
        return continueResult;
    }
    int Stop(int& questionable, const RunSettings&) override
    {
        calls << QStringLiteral("stop");
        questionable = stopBits;
        return stopResult;
    }
    int OutputOff() override { return 1; }
    int Measure(QString& current, QString& voltage, int, int, const MonitorSettings&) override
    {
        const int r = measure(current, voltage);
        if (r != 0 && power != nullptr) {
            *power = num::fixed(num::toDouble(current) * num::toDouble(voltage), 3);
        }
        return r;
    }
    void setPowerText(QString* p) override { power = p; }
    QString* power = nullptr;

    int SendCommand(const QString& command, QString& reply, int, int) override
    {
        calls << QStringLiteral("send ") + command;
        reply = sendReply;
        return sendResult;
    }
    int CheckIdentity() override { return 1; }
    void ResetIdentity() override {}
};

} // namespace ivra::test
