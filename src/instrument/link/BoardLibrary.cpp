/*
 * Loads a shared library by name. Each search folder is tried first as "lib<name>.so", then
 * QLibrary's own lookup by name, with a version when one was given. The search folders are
 * process-wide and guarded by a mutex. load copies them under the lock and loads without it. Entry
 * points are resolved only while loaded, and the destructor unloads.
 */
#include "instrument/link/BoardLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace ivra {

namespace {
QMutex g_mutex;
QStringList g_searchPaths;
} // namespace

BoardLibrary::BoardLibrary(QString name, int version) : m_name(std::move(name)), m_version(version)
{
}

BoardLibrary::~BoardLibrary()
{
    unload();
}

void BoardLibrary::setSearchPaths(const QStringList& folders)
{
    QMutexLocker lock(&g_mutex);
    g_searchPaths = folders;
}

bool BoardLibrary::load()
{
    // Loading again is a no-op once it has succeeded.
    if (m_loaded) {
        return true;
    }
    QStringList folders;
    {
        QMutexLocker lock(&g_mutex);
        folders = g_searchPaths;
    }
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QStringLiteral("lib") + m_name + QStringLiteral(".so"));
        if (QFileInfo::exists(path)) {
            m_library.setFileName(path);
            // A file that exists but fails to load moves on to the next folder, and finally to the
            // system lookup.
            if (m_library.load()) {
                m_loaded = true;
                return true;
            }
        }
    }
    // A negative version (the default -1) looks the name up without a version.
    if (m_version >= 0) {
        m_library.setFileNameAndVersion(m_name, m_version);
    } else {
        m_library.setFileName(m_name);
    }
    m_loaded = m_library.load();
    return m_loaded;
}

bool BoardLibrary::hasAll(std::initializer_list<const char*> symbols)
{
    if (!m_loaded) {
        return false;
    }
    for (const char* symbol : symbols) {
        // Stops at the first symbol that does not resolve.
        if (!m_library.resolve(symbol)) {
            return false;
        }
    }
    return true;
}

void BoardLibrary::unload()
{
    // Unloads only what this object loaded, so repeated calls, including the destructor's, do
    // nothing more.
    if (m_loaded) {
        m_library.unload();
        m_loaded = false;
    }
}

} // namespace ivra
