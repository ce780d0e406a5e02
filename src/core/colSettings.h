#pragma once

#include "core/clsSetting.h"

#include <QString>
#include <vector>

namespace corvanel {

class SettingsStore;

// The user's settings in memory. Creating the collection loads the four settings from the store
// (the default of each key the store does not hold); releasing it writes every setting back. In
// between, reads and changes go to memory only. The store must outlive the collection.
class colSettings {
public:
    explicit colSettings(SettingsStore &store);
    ~colSettings();
    colSettings(const colSettings &) = delete;
    colSettings &operator=(const colSettings &) = delete;

    // Sets the value of the setting whose name equals `name` exactly, or appends a new setting.
    void Add(const QString &name, const QString &value);
    // The value of the setting whose name equals `name` without regard to letter case (the first
    // such setting); empty text when there is none.
    QString Item(const QString &name) const;
    // Sets the value of the first setting whose name equals `name` exactly; nothing when none does.
    void Item(const QString &name, const QString &value);
    // Removes the setting of that name (compared as Item reads), if there is one.
    void Remove(const QString &name);
    // Removes every setting from memory; the store is not touched.
    void Clear();
    qsizetype Count() const { return qsizetype(m_items.size()); }
    // The settings in collection order.
    const std::vector<clsSetting> &Items() const { return m_items; }

private:
    void LoadSettings();
    void SaveSettings();
    qsizetype findKey(const QString &name) const;

    SettingsStore &m_store;
    std::vector<clsSetting> m_items;
};

} // namespace corvanel
