/*
 * Binds a VISA shared library at run time and forwards each Library call to the resolved function.
 * bind accepts the library only when all eight entry points resolve, so the forwarding methods
 * call through without null checks. The two resource-search calls copy the name VISA writes into a
 * 256-byte buffer into a QByteArray.
 */
#include "instrument/link/SystemVisa.h"

#include <array>

namespace ivra::visa {

namespace {
// VISA asks for 256 bytes for a resource description.
constexpr int kDescriptionSize = 256;
} // namespace

std::unique_ptr<SystemVisa> SystemVisa::bind(const QString& libraryName)
{
    // The constructor is private, so make_unique cannot reach it and new is used.
    std::unique_ptr<SystemVisa> v(new SystemVisa);
    v->m_library.setFileName(libraryName);
    if (!v->m_library.load()) {
        return nullptr;
    }
    // resolve gives null for a missing symbol; every pointer is cast to its typed form and all are
    // tested together below.
    auto get = [&](const char* symbol) { return v->m_library.resolve(symbol); };
    v->m_openDefaultRM = reinterpret_cast<OpenDefaultRMFn>(get("viOpenDefaultRM"));
    v->m_open = reinterpret_cast<OpenFn>(get("viOpen"));
    v->m_setAttribute = reinterpret_cast<SetAttributeFn>(get("viSetAttribute"));
    v->m_write = reinterpret_cast<WriteFn>(get("viWrite"));
    v->m_read = reinterpret_cast<ReadFn>(get("viRead"));
    v->m_close = reinterpret_cast<CloseFn>(get("viClose"));
    v->m_findRsrc = reinterpret_cast<FindRsrcFn>(get("viFindRsrc"));
    v->m_findNext = reinterpret_cast<FindNextFn>(get("viFindNext"));
    if (!v->m_openDefaultRM || !v->m_open || !v->m_setAttribute || !v->m_write || !v->m_read || !v->m_close ||
        !v->m_findRsrc || !v->m_findNext) {
        // Unloads before returning null so a partly bound library is not left loaded.
        v->m_library.unload();
        return nullptr;
    }
    return v;
}

SystemVisa::~SystemVisa()
{
    m_library.unload();
}

Status SystemVisa::openDefaultRM(Session* rm)
{
    return m_openDefaultRM(rm);
}

Status SystemVisa::open(Session rm, const QByteArray& resource, std::uint32_t accessMode, std::uint32_t openTimeoutMs,
                        Session* vi)
{
    return m_open(rm, resource.constData(), accessMode, openTimeoutMs, vi);
}

Status SystemVisa::setAttribute(Session vi, std::uint32_t attribute, std::uint64_t value)
{
    return m_setAttribute(vi, attribute, value);
}

Status SystemVisa::write(Session vi, const char* data, std::uint32_t count, std::uint32_t* written)
{
    return m_write(vi, reinterpret_cast<const unsigned char*>(data), count, written);
}

Status SystemVisa::read(Session vi, char* data, std::uint32_t count, std::uint32_t* received)
{
    return m_read(vi, reinterpret_cast<unsigned char*>(data), count, received);
}

Status SystemVisa::close(Session object)
{
    return m_close(object);
}

Status SystemVisa::findResources(Session rm, const QByteArray& expr, Session* list, std::uint32_t* count,
                                 QByteArray* first)
{
    // The buffer starts zeroed and qstrnlen is bounded by its size, so the name holds at most 256
    // bytes even without a terminator.
    std::array<char, kDescriptionSize> buffer{};
    const Status s = m_findRsrc(rm, expr.constData(), list, count, buffer.data());
    // first is written only on success and keeps its old value otherwise.
    if (!failed(s)) {
        *first = QByteArray(buffer.data(), static_cast<int>(qstrnlen(buffer.data(), buffer.size())));
    }
    return s;
}

Status SystemVisa::findNext(Session list, QByteArray* name)
{
    std::array<char, kDescriptionSize> buffer{};
    // Unlike findResources, the name is cleared on failure, so callers see an empty name whenever
    // the call failed.
    const Status s = m_findNext(list, buffer.data());
    *name =
        failed(s) ? QByteArray() : QByteArray(buffer.data(), static_cast<int>(qstrnlen(buffer.data(), buffer.size())));
    return s;
}

QString SystemVisa::name() const
{
    // Gives "system: " followed by the file name set in bind.
    return QStringLiteral("system: ") + m_library.fileName();
}

} // namespace ivra::visa
