#include "platform/Profile.h"

#include "platform/NumberText.h"

#include <QDir>
#include <QStandardPaths>

namespace ivra {

namespace {

// The text of a value as the file holds it: QSettings reads an unquoted value
// holding commas as a list.
QString textOf(const QVariant& v)
{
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
    return QDir(base).filePath(QStringLiteral("Torvane/Ivra6/") + root + QStringLiteral(".ini"));
}

QString Profile::path() const
{
    return m_settings->fileName();
}

QString Profile::keyPath(const QString& section, const QString& key) const
{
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
    return num::toInt(textOf(v));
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
    return num::toDouble(textOf(v));
}

void Profile::writeReal(const QString& section, const QString& key, double value, const char* fmt)
{
    if (m_readOnly) {
        return;
    }
    m_settings->setValue(keyPath(section, key), num::format(fmt, {value}));
}

long Profile::colorRef(const QColor& c)
{
    return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) | (static_cast<long>(c.blue()) << 16);
}

QColor Profile::fromColorRef(long ref)
{
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

QColor Profile::getColor(const QString& section, const QString& key, const QColor& defaultValue) const
{
    const QVariant v = m_settings->value(keyPath(section, key));
    if (!v.isValid()) {
        return defaultValue;
    }
    return fromColorRef(static_cast<long>(num::toLongLong(textOf(v))));
}

void Profile::writeColor(const QString& section, const QString& key, const QColor& value)
{
    if (m_readOnly) {
        return;
    }
    m_settings->setValue(keyPath(section, key), num::format("%ld", {colorRef(value)}));
}

bool Profile::sync()
{
    if (m_readOnly) {
        return true;
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool Profile::hasError() const
{
    return m_settings->status() != QSettings::NoError;
}

} // namespace ivra
