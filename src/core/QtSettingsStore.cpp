#include "core/QtSettingsStore.h"

#include <QSettings>
#include <memory>

namespace corvanel {

namespace {

std::unique_ptr<QSettings> openSettings(const QString &iniFile, const QString &app)
{
    if (!iniFile.isEmpty())
        return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(app, app);
}

} // namespace

QtSettingsStore::QtSettingsStore(const QString &iniFile) : m_iniFile(iniFile)
{
}

QString QtSettingsStore::read(const QString &app, const QString &section, const QString &key,
                              const QString &defaultValue)
{
    auto settings = openSettings(m_iniFile, app);
    settings->beginGroup(section);
    const QVariant value = settings->value(key);
    if (!value.isValid())
        return defaultValue;
    return value.toString();
}

void QtSettingsStore::write(const QString &app, const QString &section, const QString &key,
                            const QString &value)
{
    auto settings = openSettings(m_iniFile, app);
    settings->beginGroup(section);
    settings->setValue(key, value);
    settings->endGroup();
    settings->sync();
}

} // namespace corvanel
