/*
 * Reads the command line into a switch mode and a file to open, and maps the mode to a profile
 * root.
 */
#include "shell/core/StartupOptions.h"

namespace ivra {

StartupOptions StartupOptions::parse(const QStringList& arguments)
{
    StartupOptions o;
    // Starts at 1 to skip the program name. A later switch overwrites an earlier one, and only the
    // first non-empty other argument becomes the file.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("/1")) {
            o.SwitchMode = 1;
        } else if (a == QLatin1String("/2")) {
            o.SwitchMode = 2;
        } else if (o.file.isEmpty() && !a.isEmpty()) {
            o.file = a;
        }
    }
    return o;
}

QString StartupOptions::profileRoot() const
{
    // Both 0 (no switch) and 2 give "Mox2".
    return SwitchMode == 1 ? QStringLiteral("Mox1") : QStringLiteral("Mox2");
}

} // namespace ivra
