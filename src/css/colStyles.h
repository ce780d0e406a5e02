#pragma once

#include "css/clsStyle.h"

#include <QString>
#include <memory>
#include <vector>

namespace corvanel {

// The entries of a style sheet in file order, positions 1 to Count. There are no keys; names need
// not be unique and are compared exactly (letter case counts).
class colStyles {
public:
    using Entry = std::shared_ptr<clsStyle>;

    // The entry at a position (1-based); nullptr outside 1..Count.
    Entry Item(qsizetype position) const;
    // The first entry whose StyleName equals the name; nullptr when none does.
    Entry Item(const QString &name) const;
    // Appends the entry (no check for a duplicate name). A null entry is not added.
    void Add(const Entry &entry);
    // Creates an entry, appends it and returns it.
    Entry Add(const QString &name, const QString &text, const QString &comment = QString());
    // Removes the entry at a position; nothing outside 1..Count.
    void Remove(qsizetype position);
    // Removes the first entry whose StyleName equals the name, and no other.
    void Remove(const QString &name);
    // Replaces `count` entries from a position (1-based) on with the given ones.
    void Replace(qsizetype position, qsizetype count, std::vector<Entry> entries);
    qsizetype Count() const { return qsizetype(m_entries.size()); }
    void Clear() { m_entries.clear(); }
    // The position itself when it lies in 1..Count, else -1.
    qsizetype StyleListPosition(qsizetype position) const;
    // The last position whose entry's StyleName equals the name, -1 when there is none.
    qsizetype StyleListPosition(const QString &name) const;

    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace corvanel
