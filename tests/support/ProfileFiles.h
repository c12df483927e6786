#pragma once
// Profile files of fuzz targets: each input writes one and reads it through
// QSettings, which keeps what it read of a file after the last QSettings on
// it is gone (and reads it again only when its size or time changed) unless
// the file was empty. forgetProfile removes the file and opens it once more,
// so that nothing read is kept from one input to the next: the next input's
// file is read anew, and libFuzzer's leak check sees no memory kept.

#include "platform/Profile.h"

#include <QFile>
#include <QString>

namespace ivra::test {

inline void forgetProfile(const QString& path)
{
    QFile::remove(path);
    const Profile empty(path);
}

} // namespace ivra::test
