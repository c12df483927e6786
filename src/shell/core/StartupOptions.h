#pragma once
// What the command line asks of a start: the switch "/1" or "/2" (the last one
// wins) and the file to open (the first other argument).

#include <QString>
#include <QStringList>

namespace ivra {

struct StartupOptions {
    int SwitchMode = 0; // 0 no switch, 1 "/1", 2 "/2"
    QString file;       // empty: none named

    // arguments: the full command line, program name first.
    static StartupOptions parse(const QStringList& arguments);

    // The profile root: "Mox1" with "/1", else "Mox2".
    QString profileRoot() const;
    // Only a start without a switch takes the single-instance lock.
    bool singleInstance() const { return SwitchMode == 0; }
};

} // namespace ivra
