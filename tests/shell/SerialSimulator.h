#pragma once
// The simulated instrument on a pseudo-terminal in a test's folder, set up as
// the frame's serial port COM1.

#include "instrument-sim/Simulator.h"
#include "platform/Profile.h"
#include "shell/frame/CMainFrame.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {

struct SerialSimulator {
    // model null: the dialect's own identity. clock null: the process clock.
    SerialSimulator(CMainFrame& frame, const QString& folder, const char* dialect, const char* model,
                    Clock* clock = nullptr)
    {
        sim::SimulatorOptions o;
        o.dialect = QString::fromLatin1(dialect);
        if (model) {
            o.identity.model = QString::fromLatin1(model);
        }
        o.ptyPath = QDir(folder).filePath(QStringLiteral("ttySim"));
        o.clock = clock;
        simulator = std::make_unique<sim::Simulator>(o);
        QString error;
        started = simulator->start(&error);
        EXPECT_TRUE(started) << error.toStdString();
        frame.profile().writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
        frame.Config.iface.Interface = 0;
        frame.Config.iface.Port = 1;
        frame.ApplyInterfaceSettings();
    }
    // The lines the instrument received, in order.
    QStringList received() const
    {
        QStringList lines;
        for (const QByteArray& line : simulator->transcript().received()) {
            lines << QString::fromLatin1(line);
        }
        return lines;
    }
    std::unique_ptr<sim::Simulator> simulator;
    bool started = false;
};

} // namespace ivra::test
