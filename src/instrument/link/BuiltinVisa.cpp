/*
 * An in-process VISA-style layer. Resource managers, instruments and find lists all take ids from
 * one counter, and each kind is kept in its own map. open parses a resource name, builds the
 * matching backend and opens it. Reads, writes and the timeout then go to that backend by session
 * id. Closing a manager closes its instruments and drops its find lists. A search lists the USB
 * devices found, then the configured resource names.
 */
#include "instrument/link/BuiltinVisa.h"

#include "instrument/link/LinuxGpibBackend.h"
#include "instrument/link/SerialBackend.h"
#include "instrument/link/SocketBackend.h"
#include "instrument/link/UsbtmcBackend.h"
#include "instrument/link/VisaResource.h"
#include "instrument/link/Vxi11Backend.h"

namespace ivra::visa {

namespace {

// The configured names are process-wide and shared by every instance, so they are guarded by a
// mutex.
QMutex g_configMutex;
QStringList g_configured;

constexpr int kDefaultTimeoutMs = 2000;

// The search expression "?*::INSTR" and the plain "?*": anything else gives
// only exact names.
bool matches(const QByteArray& expr, const QString& name)
{
    // A name ends in "::INSTR" for both INSTR forms, with case ignored. Any other expression is
    // compared whole, so it has no wildcards.
    if (expr == "?*") {
        return true;
    }
    if (expr == "?*::INSTR" || expr == "?*INSTR") {
        return name.endsWith(QLatin1String("::INSTR"), Qt::CaseInsensitive);
    }
    return name.compare(QString::fromLatin1(expr), Qt::CaseInsensitive) == 0;
}

} // namespace

BuiltinVisa::BuiltinVisa() = default;

BuiltinVisa::~BuiltinVisa()
{
    // Closes every backend still open when the layer goes away.
    for (auto& [id, instrument] : m_instruments) {
        instrument.backend->close();
    }
}

void BuiltinVisa::setConfiguredResources(const QStringList& resources)
{
    QMutexLocker lock(&g_configMutex);
    g_configured = resources;
}

QStringList BuiltinVisa::configuredResources()
{
    QMutexLocker lock(&g_configMutex);
    return g_configured;
}

// An Invalid type gives nullptr, which open reports as kErrorNotSupported.
std::unique_ptr<Backend> BuiltinVisa::makeBackend(const Resource& resource)
{
    switch (resource.type) {
    case Resource::Type::Vxi11:
        return std::make_unique<Vxi11Backend>(resource.host, resource.device);
    case Resource::Type::Socket:
        return std::make_unique<SocketBackend>(resource.host, resource.port);
    case Resource::Type::Usb:
        return std::make_unique<UsbtmcBackend>(resource.vendor, resource.product, resource.serial);
    case Resource::Type::Gpib:
        return std::make_unique<LinuxGpibBackend>(resource.board, resource.primary, resource.secondary);
    case Resource::Type::Serial:
        return std::make_unique<SerialBackend>(resource.serialDevice);
    case Resource::Type::Invalid:
        break;
    }
    return nullptr;
}

Session BuiltinVisa::newId()
{
    // Every session of any kind takes the next number, so an id is found in at most one map.
    return m_nextId++;
}

Status BuiltinVisa::openDefaultRM(Session* rm)
{
    *rm = newId();
    m_managers.insert(*rm);
    return kSuccess;
}

Status BuiltinVisa::open(Session rm, const QByteArray& resource, std::uint32_t, std::uint32_t openTimeoutMs,
                         Session* vi)
{
    *vi = 0;
    if (!m_managers.count(rm)) {
        return kErrorInvalidObject;
    }
    const Resource parsed = Resource::parse(QString::fromLatin1(resource));
    if (parsed.type == Resource::Type::Invalid) {
        return kErrorInvalidResourceName;
    }
    auto backend = makeBackend(parsed);
    if (!backend) {
        return kErrorNotSupported;
    }
    // An open timeout of 0 uses the 2000 ms default. After open, the I/O timeout is always reset
    // to that default, whatever the open timeout was.
    const Status s = backend->open(openTimeoutMs > 0 ? static_cast<int>(openTimeoutMs) : kDefaultTimeoutMs);
    if (failed(s)) {
        return s;
    }
    backend->setTimeout(kDefaultTimeoutMs);
    *vi = newId();
    // The instrument is registered only after its backend opens. On any failure *vi stays 0 and
    // the backend is destroyed.
    m_instruments[*vi] = Instrument{rm, std::move(backend)};
    return kSuccess;
}

Status BuiltinVisa::setAttribute(Session vi, std::uint32_t attribute, std::uint64_t value)
{
    const auto it = m_instruments.find(vi);
    if (it == m_instruments.end()) {
        return kErrorInvalidObject;
    }
    if (attribute == kAttrTimeout) {
        // Clamped to 0x7fffffff so the cast to int cannot turn negative.
        it->second.backend->setTimeout(static_cast<int>(std::min<std::uint64_t>(value, 0x7fffffff)));
        return kSuccess;
    }
    if (attribute == kAttrTermChar || attribute == kAttrTermCharEnabled) {
        // Termination settings are accepted and ignored.
        return kSuccess; // messages end at LF in every built-in backend
    }
    return kErrorNotSupported;
}

Status BuiltinVisa::write(Session vi, const char* data, std::uint32_t count, std::uint32_t* written)
{
    const auto it = m_instruments.find(vi);
    return it == m_instruments.end() ? kErrorInvalidObject : it->second.backend->write(data, count, written);
}

Status BuiltinVisa::read(Session vi, char* data, std::uint32_t count, std::uint32_t* received)
{
    const auto it = m_instruments.find(vi);
    return it == m_instruments.end() ? kErrorInvalidObject : it->second.backend->read(data, count, received);
}

void BuiltinVisa::closeResourceManager(Session rm)
{
    for (auto it = m_instruments.begin(); it != m_instruments.end();) {
        if (it->second.rm == rm) {
            it->second.backend->close();
            // erase returns the following element, so the loop goes on without a stale iterator.
            it = m_instruments.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_findLists.begin(); it != m_findLists.end();) {
        it = it->second.rm == rm ? m_findLists.erase(it) : std::next(it);
    }
    m_managers.erase(rm);
}

Status BuiltinVisa::close(Session object)
{
    // Tried as a manager, an instrument, then a find list; the ids do not overlap, so only one
    // kind matches.
    if (m_managers.count(object)) {
        closeResourceManager(object);
        return kSuccess;
    }
    if (const auto it = m_instruments.find(object); it != m_instruments.end()) {
        it->second.backend->close();
        m_instruments.erase(it);
        return kSuccess;
    }
    if (m_findLists.erase(object)) {
        return kSuccess;
    }
    return kErrorInvalidObject;
}

Status BuiltinVisa::findResources(Session rm, const QByteArray& expr, Session* list, std::uint32_t* count,
                                  QByteArray* first)
{
    if (!m_managers.count(rm)) {
        return kErrorInvalidObject;
    }
    QStringList names;
    // USB devices are listed first. Configured names then join only when not already listed,
    // compared case-insensitively.
    for (const UsbtmcBackend::Device& d : UsbtmcBackend::devices()) {
        if (matches(expr, d.resource())) {
            names << d.resource();
        }
    }
    for (const QString& name : configuredResources()) {
        if (matches(expr, name) && !names.contains(name, Qt::CaseInsensitive)) {
            names << name;
        }
    }
    if (names.isEmpty()) {
        return kErrorResourceNotFound;
    }
    *list = newId();
    *count = static_cast<std::uint32_t>(names.size());
    *first = names.first().toLatin1();
    // next starts at 1 because the first name was already returned here.
    m_findLists[*list] = FindList{rm, names, 1};
    return kSuccess;
}

Status BuiltinVisa::findNext(Session list, QByteArray* name)
{
    const auto it = m_findLists.find(list);
    // An unknown list or one that is used up clears name and reports kErrorResourceNotFound.
    if (it == m_findLists.end() || it->second.next >= it->second.names.size()) {
        name->clear();
        return kErrorResourceNotFound;
    }
    *name = it->second.names.at(it->second.next++).toLatin1();
    return kSuccess;
}

} // namespace ivra::visa
