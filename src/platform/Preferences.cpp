#include "platform/Preferences.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString preferencesPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Kelo/preferences.ini"));
}

} // namespace

Preferences &Preferences::shared()
{
    static Preferences instance(preferencesPath());
    return instance;
}

Preferences::Preferences(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{ }

QString Preferences::filePath() const
{
    return m_settings->fileName();
}

bool Preferences::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QVariant Preferences::value(const QString &key) const
{
    return m_settings->value(key);
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || v.metaType().id() == QMetaType::QStringList)
        return std::nullopt;
    if (v.metaType().id() == QMetaType::QString || v.canConvert<QString>())
        return v.toString();
    return std::nullopt;
}

std::optional<QStringList> Preferences::stringList(const QString &key) const
{
    const QVariant v = value(key);
    // INI files store an empty list as "@Invalid()", which reads back as no value at all, and a
    // one-element list as a plain string.
    if (!v.isValid())
        return contains(key) ? std::optional(QStringList()) : std::nullopt;
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList();
    if (v.metaType().id() == QMetaType::QString)
        return QStringList { v.toString() };
    if (v.metaType().id() == QMetaType::QVariantList)
        return v.toStringList();
    return std::nullopt;
}

std::optional<bool> Preferences::boolean(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    const QString text = v.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return std::nullopt;
}

std::optional<qint64> Preferences::integer(const QString &key) const
{
    bool ok = false;
    const qint64 number = value(key).toString().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<double> Preferences::real(const QString &key) const
{
    bool ok = false;
    const double number = value(key).toString().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

void Preferences::set(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

void Preferences::remove(const QString &key)
{
    m_settings->remove(key);
    m_settings->sync();
}

void Preferences::sync()
{
    m_settings->sync();
}
