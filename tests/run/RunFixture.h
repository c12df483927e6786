#pragma once
// What the run-controller tests share: a listener that keeps what the
// controller reported, the programs a write prepares, and file helpers.

#include "document/StepColumn.h"
#include "instrument-exchange/QStringPrint.h"
#include "platform/NumberText.h"
#include "run/RunController.h"
#include "settings/PreparedRun.h"
#include "support/FakeClock.h"
#include "support/FakeTimers.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingSounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace ivra::test {

class RunRecorder : public RunListener {
public:
    void viewChanged(const RunView& v) override
    {
        view = v;
        ++views;
    }
    void tracesCleared() override { ++clears; }
    void sampleTaken(const RunSample& s) override
    {
        samples.push_back(s);
        if (onSample) {
            onSample(s);
        }
    }
    void runLine(RunLineEvent e, double seconds) override { lines.emplace_back(e, seconds); }
    QString chooseFolder(const QString& start) override
    {
        chooserStarts << start;
        return chosenFolders.isEmpty() ? QString() : chosenFolders.takeFirst();
    }

    RunView view;
    int views = 0;
    int clears = 0;
    std::vector<RunSample> samples;
    std::function<void(const RunSample&)> onSample;
    std::vector<std::pair<RunLineEvent, double>> lines;
    QStringList chosenFolders;
    QStringList chooserStarts;
};

// Rows of the given step times (values 1, 2, ...), in seconds unless the
// mode says otherwise.
inline StepTable rowsOf(const QList<double>& times, const QList<int>& programs = {})
{
    StepTable rows;
    for (int i = 0; i < times.size(); ++i) {
        rows.setCell(i, StepColumn::Value, num::fixed(i + 1, 3));
        rows.setCell(i, StepColumn::Interval, num::fixed(times[i], 3));
        rows.setCell(i, StepColumn::Transition, QStringLiteral("0"));
        if (i < programs.size()) {
            rows.setCell(i, StepColumn::Program, num::sprintf("%d", programs[i]));
        }
    }
    rows.setStepCount(static_cast<int>(times.size()));
    return rows;
}

// A program of steps of the given seconds, as a write prepares it.
inline PreparedRun programOf(const QList<double>& seconds, int repeat = 1, int endless = 0)
{
    MoxModeSettings mode;
    mode.Unit = 1;
    mode.Repeat = repeat;
    mode.bInf = endless;
    return PreparedRun::afterWrite(rowsOf(seconds), mode, 0);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace ivra::test
