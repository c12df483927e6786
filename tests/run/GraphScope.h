#pragma once
// The graph controls' environment for a test: settings and a profile of its
// own, installed while the scope lives.

#include "charts/ChartEnvironment.h"
#include "config/ConfigSettings.h"
#include "platform/Profile.h"

#include <QTemporaryDir>

#include <memory>

namespace ivra::test {

struct GraphScope {
    GraphScope()
    {
        ChartEnvironment env;
        env.settings = &config;
        env.profile = &profile;
        scope = std::make_unique<ScopedChartEnvironment>(env);
    }

    QTemporaryDir folder;
    Profile profile{folder.filePath(QStringLiteral("p.ini"))};
    ConfigSettings config;
    std::unique_ptr<ScopedChartEnvironment> scope;
};

} // namespace ivra::test
