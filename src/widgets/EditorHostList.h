#pragma once

#include <QString>

#include <optional>

namespace corvanel {

// What the style entry editor needs of the style sheet list that shows it: the names of the entries
// it lists and the name of its selected entry. The editor consults it only to refuse a name that
// another entry already carries. The style sheet list control implements it.
class EditorHostList {
public:
    virtual ~EditorHostList() = default;

    // Number of entries the list shows.
    virtual qsizetype EntryCount() const = 0;
    // True when some listed entry carries exactly this name (letter case counts).
    virtual bool HasEntryNamed(const QString &name) const = 0;
    // The name of the selected entry; nothing when no entry is selected.
    virtual std::optional<QString> SelectedEntryName() const = 0;
};

} // namespace corvanel
