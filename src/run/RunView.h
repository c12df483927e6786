#pragma once
// What the run dialog shows, as the run controller keeps it: the texts of
// the boxes, the status box and its colours, the caption and which controls
// are shown and enabled. The dialog copies it into its controls and owns no
// run state of its own.

#include "run/RunEndStates.h"

#include <QString>

#include <cstdint>

namespace ivra {

struct RunView {
    QString status;
    std::uint32_t statusText = runcolor::kBlack;
    std::uint32_t statusBack = runcolor::kGrey;

    QString program = QStringLiteral("--"); // the title of the running program
    QString loop = QStringLiteral("--");
    QString loopTotal; // "/ n"
    QString step = QStringLiteral("--");
    QString stepTotal;
    QString elapsed = QStringLiteral("--");
    QString days;
    QString volt = QStringLiteral("--");
    QString curr = QStringLiteral("--");
    QString split = QStringLiteral("--"); // the power of the series that measure it (hidden for Mox)
    int lamp = 0;                         // the CV and CC lamps: 0 both grey, 1 CV, 2 CC
    QString range;                        // Narla: the voltage range and the output mode of the run
    QString outputMode;
    QString rest;    // Duv4w battery mode: the time resting
    QString restEnd; // ... and the end voltage and rest time it ends with
    bool restVisible = false;

    QString caption;    // the window caption, with the file name while there is one
    QString limitLine1; // the PC-side limits shown on the monitor graph
    QString limitLine2;
    bool group = false; // the program is a group script
    bool currEnabled = true;
    bool voltEnabled = true;
    bool powerEnabled = true;

    bool runEnabled = true;
    bool stopEnabled = false;
    bool closeEnabled = true;
    bool continueVisible = false;
    bool outOffCheckEnabled = true;
    bool outOffVisible = true; // the output-off check box and the OFF button
    bool outputOffEnabled = false;
    bool protectionClearVisible = false;
    int protectionClearText = 0; // a string-table text in place of the button's own, or 0

    bool running = false; // the window keeps its size; Escape and Close do nothing
    bool waitCursor = false;
    enum class Focus { None, Stop, OutOffCheck };
    Focus focus = Focus::None;
};

} // namespace ivra
