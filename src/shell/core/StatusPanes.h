#pragma once
// The texts of the five status-bar panes: the series, the speed or polarity,
// the time unit, the operation mode and the link.

#include "config/ConfigSettings.h"
#include "config/SeriesChoice.h"

#include <QString>

namespace ivra {

enum class StatusPane { Series = 102, Mode = 103, Speed = 104, Link = 105, Unit = 106 };

// The panes in the order they stand in the status bar, after the message pane.
constexpr StatusPane kStatusPanes[] = {StatusPane::Series, StatusPane::Speed, StatusPane::Unit, StatusPane::Mode,
                                       StatusPane::Link};

QString statusPaneText(StatusPane pane, const ConfigSettings& settings, int machineKind, bool hasDocument);
// The same for a series: NAR-M and NAR-W name themselves in the series pane
// and show the rest as the NAR-L kind they work as.
QString statusPaneText(StatusPane pane, const ConfigSettings& settings, Series series, bool hasDocument);

} // namespace ivra
