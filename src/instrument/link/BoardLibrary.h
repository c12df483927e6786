#pragma once
// A maker's library bound by name at a transport's first open (QLibrary with
// the usual Linux prefix and suffix), its entry points fetched on each call.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace ivra {

class BoardLibrary {
public:
    explicit BoardLibrary(QString name, int version = -1);
    ~BoardLibrary();
    BoardLibrary(const BoardLibrary&) = delete;
    BoardLibrary& operator=(const BoardLibrary&) = delete;

    bool load(); // true when loaded (again)
    void unload();
    bool isLoaded() const { return m_loaded; }
    QString name() const { return m_name; }

    // The entry point as a function pointer, nullptr when missing.
    template <typename Fn> Fn get(const char* symbol)
    {
        return m_loaded ? reinterpret_cast<Fn>(m_library.resolve(symbol)) : nullptr;
    }

    // True when the library is loaded and exports every one of the symbols.
    bool hasAll(std::initializer_list<const char*> symbols);

    // Folders searched before the system's library path (tests put their fake
    // libraries there). Process-wide.
    static void setSearchPaths(const QStringList& folders);

private:
    QString m_name;
    int m_version;
    QLibrary m_library;
    bool m_loaded = false;
};

} // namespace ivra
