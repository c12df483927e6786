#pragma once
// The VISA calls served by the program itself when no system VISA library is
// installed: each resource name picks its backend.

#include "instrument/link/VisaLibrary.h"

#include <QMutex>

#include <map>
#include <memory>
#include <set>

namespace ivra::visa {

class Backend;
struct Resource;

class BuiltinVisa final : public Library {
public:
    BuiltinVisa();
    ~BuiltinVisa() override;

    Status openDefaultRM(Session* rm) override;
    Status open(Session rm, const QByteArray& resource, std::uint32_t accessMode, std::uint32_t openTimeoutMs,
                Session* vi) override;
    Status setAttribute(Session vi, std::uint32_t attribute, std::uint64_t value) override;
    Status write(Session vi, const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(Session vi, char* data, std::uint32_t count, std::uint32_t* received) override;
    Status close(Session object) override;
    // "?*::INSTR" lists the usbtmc devices present and the resources the user
    // configured; no network broadcast.
    Status findResources(Session rm, const QByteArray& expr, Session* list, std::uint32_t* count,
                         QByteArray* first) override;
    Status findNext(Session list, QByteArray* name) override;
    QString name() const override { return QStringLiteral("built-in"); }

    // Resources the search lists besides the devices present (the addresses
    // the user configured). Process-wide.
    static void setConfiguredResources(const QStringList& resources);
    static QStringList configuredResources();

    // Creates the backend for a parsed resource, nullptr when none serves it.
    static std::unique_ptr<Backend> makeBackend(const Resource& resource);

private:
    struct Instrument {
        Session rm = 0;
        std::unique_ptr<Backend> backend;
    };
    struct FindList {
        Session rm = 0;
        QStringList names;
        int next = 1;
    };

    Session newId();
    void closeResourceManager(Session rm);

    Session m_nextId = 1;
    std::set<Session> m_managers;
    std::map<Session, Instrument> m_instruments;
    std::map<Session, FindList> m_findLists;
};

} // namespace ivra::visa
