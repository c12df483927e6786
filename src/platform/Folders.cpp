/*
 * Computes the program's folders from Qt's standard locations and the executable's folder, with
 * withSlash making sure of one trailing slash before a name is appended. Only createDefaultFolders
 * touches the disk to create folders; the other members build folder texts or test them.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ivra {

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

} // namespace

QString Folders::dataFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) + QStringLiteral("IvraMox/");
}

QString Folders::defaultWaveFolder()
{
    return dataFolder() + QStringLiteral("data/");
}

QString Folders::userWaveFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Unlike the monitor and converter folders, this one has no temp-folder fallback and returns
    // empty instead.
    if (base.isEmpty()) {
        return QString();
    }
    return withSlash(base) + QStringLiteral("Torvane/QX517-MOX/mox");
}

QString Folders::monitorHoldingFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        base = QDir::tempPath();
    }
    return withSlash(base) + QStringLiteral("Torvane/QX517-MOX/monitor");
}

QString Folders::converterWorkFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        base = QDir::tempPath();
    }
    return withSlash(base) + QStringLiteral("Torvane/QX517-MOX/temp");
}

QString Folders::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString Folders::soundFolder()
{
    return join(programFolder(), QStringLiteral("sounds"));
}

QString Folders::shapeFolder()
{
    return join(programFolder(), QStringLiteral("waveforms"));
}

QString Folders::runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty runtime location falls back to the temp folder.
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir;
}

bool Folders::createDefaultFolders()
{
    bool made = true;
    for (const QString& folder : {dataFolder(), defaultWaveFolder(), userWaveFolder()}) {
        if (!folder.isEmpty() && !exists(folder)) {
            // mkpath is called before made is tested, so every missing folder is tried even after
            // one has failed; an empty user-waveform folder is skipped.
            made = QDir().mkpath(folder) && made;
        }
    }
    return made;
}

QString Folders::join(const QString& folder, const QString& name)
{
    // An empty folder gives the bare name, not "/name".
    if (folder.isEmpty()) {
        return name;
    }
    return withSlash(folder) + name;
}

bool Folders::exists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool Folders::isPlainFileName(const QString& name)
{
    // ".." is refused anywhere in the name, so "a..b" fails too.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral("..")) &&
           !name.contains(QChar(0));
}

} // namespace ivra
