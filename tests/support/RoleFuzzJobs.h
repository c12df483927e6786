#pragma once
// The jobs of the fuzz targets over a series driver's replies, through the
// roles the dialogs reach every driver by: a single command, a program
// written (the replies its error checks read) and read back, a run started,
// polled, measured and stopped, and direct control. Each job checks what
// holds whatever the instrument sent: results are the roles' values, and
// what a job reports as read is whole (a read-back's rows as many as its
// step count, its values and times numbers or empty, its transitions and
// outputs 0 or 1, a measurement a number per phase).

#include "config/ConfigSettings.h"
#include "document/StepColumn.h"
#include "document/StepTable.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/DirectRole.h"
#include "instrument/roles/ProgramReadBack.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/RunRole.h"
#include "instrument/roles/SeriesRunRole.h"
#include "instrument/roles/StepSource.h"
#include "support/ReplyStream.h"

#include <QStringList>

namespace ivra::test {

// The roles a driver has (null: not this one), and its link.
struct DriverRoles {
    DriverLink* link = nullptr;
    CommandRole* command = nullptr;
    ProgramRole* program = nullptr;
    RunRole* run = nullptr;
    SeriesRunRole* seriesRun = nullptr;
    DirectRole* direct = nullptr;
};

// The jobs runRoleJob knows; a target adds its own after them.
inline constexpr int kRoleJobs = 8;

// Empty, or one number per phase (comma-separated; a phase without a value
// may be empty).
inline bool isReading(const QString& text)
{
    for (const QString& part : text.split(u',')) {
        if (!part.trimmed().isEmpty() && !isFiniteNumber(part.trimmed())) {
            return false;
        }
    }
    return true;
}

// A three-step sheet with every column a series writes: values, times,
// transitions, limits, frequencies, flags.
inline const StepTable& fuzzSheet()
{
    static const StepTable table = [] {
        StepTable t;
        const char* const rows[3][9] = {{"5.000", "1.0", "0", "50.00", "0", "1", "1", "1.000", "正弦波"},
                                        {"10.00", "2.5", "1", "60.00", "1", "0", "1", "2.000", "正弦波"},
                                        {"", "0.5", "0", "55.5", "0", "1", "0", "0.500", "正弦波"}};
        static constexpr int columns[9] = {StepColumn::Value,     StepColumn::Interval,  StepColumn::Transition,
                                           StepColumn::Frequency, StepColumn::Sweep,     StepColumn::Trigger,
                                           StepColumn::Output,    StepColumn::RampStart, StepColumn::Wave};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 9; ++c) {
                t.setCell(r, columns[c], QString::fromUtf8(rows[r][c]));
            }
        }
        t.setStepCount(3);
        return t;
    }();
    return table;
}

inline void checkReadBack(const ProgramReadBack& read)
{
    require(read.stepCount >= 0 && read.stepCount <= StepTable::RowCount);
    require(read.rows.size() == read.stepCount && read.times.size() == read.stepCount);
    require(read.mode.Unit >= 0 && read.mode.Unit <= 3 && read.mode.Repeat >= 0);
    for (const QStringList& row : read.rows) {
        require(row.size() == StepColumn::Count);
        for (const int column : read.columns) {
            const QString& cell = row[column];
            switch (column) {
            case StepColumn::Value:
            case StepColumn::Interval:
                require(cell.isEmpty() || isFiniteNumber(cell));
                break;
            case StepColumn::Transition: // the trigger column is a number on a Zok (its OVP)
            case StepColumn::Output:
                require(cell == u"0" || cell == u"1");
                break;
            default:
                break;
            }
        }
    }
    for (const QString& time : read.times) {
        require(time.isEmpty() || isFiniteNumber(time));
    }
}

// Runs role job `job` (0 .. kRoleJobs - 1) with the settings the flags
// choose; a job of a role the driver lacks does nothing.
inline void runRoleJob(const DriverRoles& roles, ConfigSettings& config, int job, int flags)
{
    config.mode.Mode = flags % 4;
    config.mode.Unit = (flags / 4) % 4;
    config.series.SeqMode = (flags / 16) % 2;
    config.iface.Interface = (flags / 32) % 2;
    config.run.OutOff = (flags / 64) % 2;
    config.monitor.File = config.monitor.MonStart = config.monitor.Curr = config.monitor.Volt = config.monitor.Power =
        (flags / 128) % 2;
    QString a;
    QString b;
    QString c;
    int value = 0;
    // The poll, the measurements, the stop and direct control work on the
    // link their caller keeps open.
    if (job >= 4 && roles.link) {
        roles.link->Open();
    }
    switch (job) {
    case 0:
        if (roles.command) {
            const int r = roles.command->SendCommand(flags & 1 ? QStringLiteral("OUT?") : QStringLiteral("OUT 0"), a, 0,
                                                     (flags / 2) & 1);
            require(r >= -1 && r <= 1);
        }
        break;
    case 1:
        if (roles.program) {
            const int r = roles.program->WriteProgram(stepsOf(fuzzSheet()), config, nullptr);
            require(r == 0 || r == 1);
        }
        break;
    case 2:
        if (roles.program) {
            ProgramReadBack read;
            if (roles.program->ReadProgram(config, read) == 1) {
                checkReadBack(read);
            }
        }
        break;
    case 3:
        if (roles.run) {
            roles.run->setPowerText(&c);
            require(roles.run->Run(a, b, 0, -1, 0, 0, -1, config) >= 0);
            require(isReading(a) && isReading(b) && isReading(c));
        } else if (roles.seriesRun) {
            require(roles.seriesRun->Run(a, b, c, flags & 1, config) >= 0);
            require(isReading(a) && isReading(b) && isReading(c));
        }
        break;
    case 4:
        if (roles.run) {
            require(roles.run->PollStatus(a, b, c, value, config.run) >= 0);
        } else if (roles.seriesRun) {
            SeriesPoll poll;
            poll.checkShutdown = flags & 1;
            poll.queryStep = (flags / 2) & 1;
            require(roles.seriesRun->PollStatus(poll, config.run) >= 0);
        }
        break;
    case 5:
        if (roles.run) {
            roles.run->setPowerText(&c);
            if (roles.run->Measure(a, b, 0, 0, config.monitor) == 1) {
                require(isReading(a) && isReading(b) && isReading(c));
            }
        } else if (roles.seriesRun && roles.seriesRun->Measure(a, b, c, config.monitor) == 1) {
            require(isReading(a) && isReading(b) && isReading(c));
        }
        break;
    case 6:
        if (roles.run) {
            roles.run->Stop(value, config.run);
            roles.run->OutputOff();
        } else if (roles.seriesRun) {
            roles.seriesRun->Stop(value, config.run);
            roles.seriesRun->EndRun();
        }
        break;
    default:
        if (roles.direct) {
            if (roles.direct->MeasureDirect(a, b, flags & 1, (flags / 2) & 1, 0, 0) == 1) {
                require(isReading(a) && isReading(b));
            }
            roles.direct->ReadStatus();
        }
        if (roles.command) {
            roles.command->CheckIdentity();
        }
        break;
    }
}

} // namespace ivra::test
