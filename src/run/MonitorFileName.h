#pragma once
// The name of a monitor file: a prefix ("CV_B_" for a run, "Ivra_" for direct
// control), the local time of the start in the time-stamp format of text 218
// (which ends with "." so that the extension follows directly), and the
// extension: CV_B_24年05月01日13時02分09秒.txt.

#include <QDateTime>
#include <QString>

namespace ivra {

// The time in a strftime-like format: %y %Y %m %d %H %M %S and %% are
// replaced, anything else is kept. A stamp longer than 127 bytes, as the C
// library would refuse it, is empty.
QString monitorStampText(const QString& format, const QDateTime& time);

// prefix + the stamp of text 218 + extension.
QString monitorFileName(const QString& prefix, const QDateTime& start, const QString& extension);

} // namespace ivra
