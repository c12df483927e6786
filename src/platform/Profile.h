#pragma once
// The program's profile: what the Windows program keeps in the registry, kept
// here in an INI file per profile root ("Mox2", or "Mox1" with the switch "/1").
// Integers are stored as integers, reals as texts in each key's fixed format
// and read back with atof semantics, colours as the decimal Windows colour
// reference (0x00BBGGRR). The unnamed application section is the empty section
// name, which QSettings keeps as its general group.

#include "platform/ColorRef.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace ivra {

class Profile {
public:
    // Opens (or later creates) the INI file at path.
    explicit Profile(const QString& iniPath);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The INI file of a profile root in the user's configuration folder.
    static QString pathForRoot(const QString& root);

    QString path() const;

    bool contains(const QString& section, const QString& key) const;
    void remove(const QString& section, const QString& key);

    int getInt(const QString& section, const QString& key, int defaultValue) const;
    // The ranged read: the value read (or the default) held to [low, high],
    // the range of the control that edits it, so that a count or an index
    // from a hand-edited file never reaches the code that uses it beyond what
    // its dialog allows.
    int getInt(const QString& section, const QString& key, int defaultValue, int low, int high) const;
    void writeInt(const QString& section, const QString& key, int value);

    QString getString(const QString& section, const QString& key, const QString& defaultValue) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    // Reals: stored as text printed with fmt ("%.3f" and so on), read with atof
    // semantics (a text that is no number reads as 0); a value that is not a
    // finite number reads as the default.
    double getReal(const QString& section, const QString& key, double defaultValue) const;
    // The ranged read of a real: as above, then held to [low, high], the
    // range the dialog that edits it accepts, so that a damaged or
    // hand-edited value (1e299) is neither shown nor written back as it
    // stands.
    double getReal(const QString& section, const QString& key, double defaultValue, double low, double high) const;
    void writeReal(const QString& section, const QString& key, double value, const char* fmt);

    // Colours: the decimal text of the Windows colour reference. A stored
    // value keeps its low three bytes (red, green, blue).
    ColorRef getColorRef(const QString& section, const QString& key, ColorRef defaultValue) const;
    void writeColorRef(const QString& section, const QString& key, ColorRef value);

    // A profile that could not be read is opened read-only for the rest of the
    // run: every write is skipped, so the file keeps what it holds.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Writes pending changes; false when the file could not be written.
    bool sync();
    bool hasError() const;

private:
    QString keyPath(const QString& section, const QString& key) const;
    std::unique_ptr<QSettings> m_settings;
    bool m_readOnly = false;
};

} // namespace ivra
