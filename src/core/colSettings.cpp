#include "core/colSettings.h"

#include "core/SettingKeys.h"
#include "core/SettingsStore.h"

namespace corvanel {

colSettings::colSettings(SettingsStore &store) : m_store(store)
{
    Clear();
    LoadSettings();
}

colSettings::~colSettings()
{
    SaveSettings();
    Clear();
}

void colSettings::LoadSettings()
{
    const QString app = SettingKeys::Application;
    const QString section = SettingKeys::Section;
    const struct {
        QLatin1String key;
        QLatin1String defaultValue;
    } keys[] = {
        { SettingKeys::CssFileFormatStyle, SettingKeys::DefaultCssFileFormatStyle },
        { SettingKeys::CssFileExtension, SettingKeys::DefaultCssFileExtension },
        { SettingKeys::WebFileExtension, SettingKeys::DefaultWebFileExtension },
        { SettingKeys::UseHiddenStyleEntry, SettingKeys::DefaultUseHiddenStyleEntry },
        { SettingKeys::NewSheetAsStyleBlock, SettingKeys::DefaultNewSheetAsStyleBlock },
    };
    for (const auto &k : keys)
        Add(k.key, m_store.read(app, section, k.key, k.defaultValue));
}

void colSettings::SaveSettings()
{
    const QString app = SettingKeys::Application;
    const QString section = SettingKeys::Section;
    for (const clsSetting &setting : m_items)
        m_store.write(app, section, setting.Name(), setting.Value());
}

qsizetype colSettings::findKey(const QString &name) const
{
    for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i)
        if (m_items[i].Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void colSettings::Add(const QString &name, const QString &value)
{
    for (clsSetting &setting : m_items) {
        if (setting.Name() == name) {
            setting.SetValue(value);
            return;
        }
    }
    m_items.emplace_back(name, value);
}

QString colSettings::Item(const QString &name) const
{
    const qsizetype i = findKey(name);
    return i < 0 ? QString() : m_items[i].Value();
}

void colSettings::Item(const QString &name, const QString &value)
{
    for (clsSetting &setting : m_items) {
        if (setting.Name() == name) {
            setting.SetValue(value);
            return;
        }
    }
}

void colSettings::Remove(const QString &name)
{
    const qsizetype i = findKey(name);
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

void colSettings::Clear()
{
    m_items.clear();
}

} // namespace corvanel
