/*
 * Declares the VISA Library implementation backed by a library loaded through QLibrary. Instances
 * come only from bind, since the constructor is private, and each holds one typed function pointer
 * per forwarded VISA call. The pointer types take unsigned char buffers for viWrite and viRead,
 * and the class casts the caller's char buffers to them.
 */
#pragma once
// A VISA library installed on the system, bound by name with QLibrary.

#include "instrument/link/VisaLibrary.h"

#include <QLibrary>

namespace ivra::visa {

class SystemVisa final : public Library {
public:
    // Binds the library and its eight calls; nullptr when the library is
    // missing or lacks one of them.
    static std::unique_ptr<SystemVisa> bind(const QString& libraryName);
    ~SystemVisa() override;

    Status openDefaultRM(Session* rm) override;
    Status open(Session rm, const QByteArray& resource, std::uint32_t accessMode, std::uint32_t openTimeoutMs,
                Session* vi) override;
    Status setAttribute(Session vi, std::uint32_t attribute, std::uint64_t value) override;
    Status write(Session vi, const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(Session vi, char* data, std::uint32_t count, std::uint32_t* received) override;
    Status close(Session object) override;
    Status findResources(Session rm, const QByteArray& expr, Session* list, std::uint32_t* count,
                         QByteArray* first) override;
    Status findNext(Session list, QByteArray* name) override;
    QString name() const override;

private:
    // Private so an instance exists only after bind has resolved every call.
    SystemVisa() = default;

    using OpenDefaultRMFn = Status (*)(Session*);
    using OpenFn = Status (*)(Session, const char*, std::uint32_t, std::uint32_t, Session*);
    using SetAttributeFn = Status (*)(Session, std::uint32_t, std::uint64_t);
    using WriteFn = Status (*)(Session, const unsigned char*, std::uint32_t, std::uint32_t*);
    using ReadFn = Status (*)(Session, unsigned char*, std::uint32_t, std::uint32_t*);
    using CloseFn = Status (*)(Session);
    using FindRsrcFn = Status (*)(Session, const char*, Session*, std::uint32_t*, char*);
    using FindNextFn = Status (*)(Session, char*);

    // The destructor unloads it, so the function pointers are usable only while this object lives.
    QLibrary m_library;
    // Null until bind resolves them; bind returns no object with any pointer still null.
    OpenDefaultRMFn m_openDefaultRM = nullptr;
    OpenFn m_open = nullptr;
    SetAttributeFn m_setAttribute = nullptr;
    WriteFn m_write = nullptr;
    ReadFn m_read = nullptr;
    CloseFn m_close = nullptr;
    FindRsrcFn m_findRsrc = nullptr;
    FindNextFn m_findNext = nullptr;
};

} // namespace ivra::visa
