#include "platform/Profile.h"

#include "platform/NumberText.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

// The text of a value as the file holds it: QSettings reads an unquoted value
// holding commas as a list.
QString textOf(const QVariant& v)
{
    // A stored 1,5 comes back as the list 1 and 5. Joined again it gives "1,5", which reads as the
    // number 1.
    if (v.typeId() == QMetaType::QStringList) {
        return v.toStringList().join(u',');
    }
    return v.toString();
}

} // namespace

Profile::Profile(const QString& iniPath) : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

Profile::~Profile() = default;

QString Profile::pathForRoot(const QString& root)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The file lies in a fixed subfolder of the generic configuration location and is named after
    // root.
    return QDir(base).filePath(QStringLiteral("Torvane/Ivra6/") + root + QStringLiteral(".ini"));
}

QString Profile::path() const
{
    return m_settings->fileName();
}

QString Profile::keyPath(const QString& section, const QString& key) const
{
    // An empty section puts the key at the top level, which QSettings writes under [General].
    if (section.isEmpty()) {
        return key;
    }
    return section + u'/' + key;
}

bool Profile::contains(const QString& section, const QString& key) const
{
    return m_settings->contains(keyPath(section, key));
}

void Profile::remove(const QString& section, const QString& key)
{
    if (m_readOnly) {
        return;
    }
    m_settings->remove(keyPath(section, key));
}

int Profile::getInt(const QString& section, const QString& key, int defaultValue) const
{
    const QVariant v = m_settings->value(keyPath(section, key));
    if (!v.isValid()) {
        return defaultValue;
    }
    // A value that is present but not numeric gives 0, not the default.
    return num::toInt(textOf(v));
}

int Profile::getInt(const QString& section, const QString& key, int defaultValue, int low, int high) const
{
    // std::clamp needs low <= high, and the default is clamped too.
    return std::clamp(getInt(section, key, defaultValue), low, high);
}

void Profile::writeInt(const QString& section, const QString& key, int value)
{
    if (m_readOnly) {
        return;
    }
    m_settings->setValue(keyPath(section, key), value);
}

QString Profile::getString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant v = m_settings->value(keyPath(section, key));
    if (!v.isValid()) {
        return defaultValue;
    }
    return textOf(v);
}

void Profile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (m_readOnly) {
        return;
    }
    m_settings->setValue(keyPath(section, key), value);
}

double Profile::getReal(const QString& section, const QString& key, double defaultValue) const
{
    const QVariant v = m_settings->value(keyPath(section, key));
    if (!v.isValid()) {
        return defaultValue;
    }
    // A stored value that is no finite number (nan, inf, a number beyond a
    // double) reads as the default: it would otherwise reach instrument
    // commands and checks that trust a number.
    const double value = num::toDouble(textOf(v));
    return std::isfinite(value) ? value : defaultValue;
}

double Profile::getReal(const QString& section, const QString& key, double defaultValue, double low, double high) const
{
    return std::clamp(getReal(section, key, defaultValue), low, high);
}

void Profile::writeReal(const QString& section, const QString& key, double value, const char* fmt)
{
    if (m_readOnly) {
        return;
    }
    // The text is whatever fmt makes of the value, for example with "%.6f", and getReal reads any
    // such text back.
    m_settings->setValue(keyPath(section, key), num::format(fmt, {value}));
}

ColorRef Profile::getColorRef(const QString& section, const QString& key, ColorRef defaultValue) const
{
    const QVariant v = m_settings->value(keyPath(section, key));
    if (!v.isValid()) {
        return defaultValue;
    }
    // The text is read as a decimal integer, so a hex text reads as 0, and only the low 24 bits
    // are kept.
    return static_cast<ColorRef>(num::toLongLong(textOf(v))) & 0x00FFFFFFu;
}

void Profile::writeColorRef(const QString& section, const QString& key, ColorRef value)
{
    if (m_readOnly) {
        return;
    }
    m_settings->setValue(keyPath(section, key), num::format("%u", {value & 0x00FFFFFFu}));
}

bool Profile::sync()
{
    if (m_readOnly) {
        // A read-only profile reports success without writing anything.
        return true;
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool Profile::hasError() const
{
    // Unlike sync, this also reports the QSettings status of a read-only profile.
    return m_settings->status() != QSettings::NoError;
}

} // namespace ivra
