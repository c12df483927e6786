#pragma once
// The VISA calls the program uses, behind one small interface. A system VISA
// library is bound by name at first use when one is installed; otherwise the
// built-in backends serve the resources (VXI-11, raw socket, usbtmc, linux-gpib,
// serial). Status values and attributes are VISA's own.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace ivra::visa {

using Status = std::int32_t;
using Session = std::uint32_t;

inline constexpr Status kSuccess = 0;
inline constexpr Status kSuccessTermChar = 0x3FFF0005;
inline constexpr Status kSuccessMaxCount = 0x3FFF0006;
inline constexpr Status kErrorSystem = static_cast<Status>(0xBFFF0000u);
inline constexpr Status kErrorInvalidObject = static_cast<Status>(0xBFFF000Eu);
inline constexpr Status kErrorResourceNotFound = static_cast<Status>(0xBFFF0011u);
inline constexpr Status kErrorInvalidResourceName = static_cast<Status>(0xBFFF0012u);
inline constexpr Status kErrorTimeout = static_cast<Status>(0xBFFF0015u);
inline constexpr Status kErrorIo = static_cast<Status>(0xBFFF003Eu);
inline constexpr Status kErrorNotSupported = static_cast<Status>(0xBFFF0067u);
inline constexpr Status kErrorLibraryNotFound = static_cast<Status>(0xBFFF009Eu);
inline constexpr Status kErrorConnectionLost = static_cast<Status>(0xBFFF00A6u);

inline constexpr std::uint32_t kAttrTimeout = 0x3FFF001A;
inline constexpr std::uint32_t kAttrTermChar = 0x3FFF0018;
inline constexpr std::uint32_t kAttrTermCharEnabled = 0x3FFF0038;

inline bool failed(Status s)
{
    return s < 0;
}

// A short English description of a status, for the detail line of a message.
QString describe(Status status);

class Library {
public:
    virtual ~Library();

    virtual Status openDefaultRM(Session* rm) = 0;
    virtual Status open(Session rm, const QByteArray& resource, std::uint32_t accessMode, std::uint32_t openTimeoutMs,
                        Session* vi) = 0;
    virtual Status setAttribute(Session vi, std::uint32_t attribute, std::uint64_t value) = 0;
    virtual Status write(Session vi, const char* data, std::uint32_t count, std::uint32_t* written) = 0;
    // Reads up to count bytes: kSuccess at the end of a message,
    // kSuccessTermChar at the termination character, kSuccessMaxCount when the
    // buffer filled first (more of the message may follow).
    virtual Status read(Session vi, char* data, std::uint32_t count, std::uint32_t* received) = 0;
    virtual Status close(Session object) = 0;
    // Finds resources matching expr; returns the first name and the count and a
    // list handle for findNext.
    virtual Status findResources(Session rm, const QByteArray& expr, Session* list, std::uint32_t* count,
                                 QByteArray* first) = 0;
    virtual Status findNext(Session list, QByteArray* name) = 0;

    // Which implementation this is ("system: <file>" or "built-in").
    virtual QString name() const = 0;

    // The library the program uses: the system VISA when one can be bound,
    // else the built-in backends. Each call gives a fresh object.
    static std::unique_ptr<Library> load();

    // Library names tried for a system VISA ("visa", "rsvisa"); empty makes the
    // program use the built-in backends only. Tests set their own.
    static void setSystemCandidates(const QStringList& names);
    static QStringList systemCandidates();
    // Replaces the whole choice (tests); an empty function restores it.
    static void setLoader(std::function<std::unique_ptr<Library>()> loader);
};

} // namespace ivra::visa
