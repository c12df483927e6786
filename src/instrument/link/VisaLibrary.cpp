/*
 * Chooses which VISA implementation the program uses and turns status codes into text. load()
 * calls the loader given to setLoader when one is set. Otherwise it tries SystemVisa::bind on each
 * candidate name in order and returns the first that binds, falling back to BuiltinVisa. The
 * candidates and the loader share one mutex.
 */
#include "instrument/link/VisaLibrary.h"

#include "instrument/link/BuiltinVisa.h"
#include "instrument/link/SystemVisa.h"

#include <QMutex>

namespace ivra::visa {

namespace {

QMutex g_mutex;
QStringList g_candidates{QStringLiteral("visa"), QStringLiteral("rsvisa")};
std::function<std::unique_ptr<Library>()> g_loader;

} // namespace

Library::~Library() = default;

QString describe(Status status)
{
    switch (status) {
    case kErrorTimeout:
        return QStringLiteral("time-out: the instrument did not answer in time");
    case kErrorConnectionLost:
        return QStringLiteral("the connection to the instrument was lost");
    case kErrorResourceNotFound:
        return QStringLiteral("the instrument was not found");
    case kErrorInvalidResourceName:
        return QStringLiteral("the resource name is not valid");
    case kErrorNotSupported:
        return QStringLiteral("this kind of resource is not supported");
    case kErrorLibraryNotFound:
        return QStringLiteral("a library the resource needs is not installed");
    case kErrorIo:
        return QStringLiteral("input/output error");
    default:
        // Statuses without a text are shown in hex, e.g. kSuccessMaxCount gives "VISA status
        // 0x3FFF0006". Errors are cast to unsigned so they read as 0xBFFF....
        return QStringLiteral("VISA status 0x") + QString::number(static_cast<std::uint32_t>(status), 16).toUpper();
    }
}

void Library::setSystemCandidates(const QStringList& names)
{
    QMutexLocker lock(&g_mutex);
    g_candidates = names;
}

QStringList Library::systemCandidates()
{
    QMutexLocker lock(&g_mutex);
    return g_candidates;
}

void Library::setLoader(std::function<std::unique_ptr<Library>()> loader)
{
    QMutexLocker lock(&g_mutex);
    g_loader = std::move(loader);
}

std::unique_ptr<Library> Library::load()
{
    std::function<std::unique_ptr<Library>()> loader;
    {
        QMutexLocker lock(&g_mutex);
        // The loader is copied under the lock and called outside it. Because QMutex is not
        // recursive, a loader that calls setLoader or systemCandidates would otherwise deadlock.
        loader = g_loader;
    }
    if (loader) {
        return loader();
    }
    // systemCandidates takes the lock itself. An empty candidate list goes straight to the
    // built-in library.
    for (const QString& candidate : systemCandidates()) {
        if (auto system = SystemVisa::bind(candidate)) {
            return system;
        }
    }
    return std::make_unique<BuiltinVisa>();
}

} // namespace ivra::visa
