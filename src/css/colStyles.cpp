/*
 * Keeps the entries of a style sheet in one vector of shared pointers and finds, adds, removes or
 * replaces them by 1-based position or by exact name. A lookup that fails gives nullptr or -1, and
 * a removal that finds nothing changes nothing.
 */
#include "css/colStyles.h"

#include <algorithm>

namespace corvanel {

colStyles::Entry colStyles::Item(qsizetype position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_entries[size_t(position - 1)];
}

colStyles::Entry colStyles::Item(const QString &name) const
{
    for (const Entry &entry : m_entries)
        if (entry->StyleName() == name)
            return entry;
    return nullptr;
}

void colStyles::Add(const Entry &entry)
{
    // The name searches call StyleName on the entries without a null test, so a null is dropped
    // here.
    if (entry)
        m_entries.push_back(entry);
}

colStyles::Entry colStyles::Add(const QString &name, const QString &text, const QString &comment)
{
    Entry entry = clsStyle::Create(name, text, comment);
    m_entries.push_back(entry);
    return entry;
}

void colStyles::Remove(qsizetype position)
{
    if (position < 1 || position > Count())
        return;
    m_entries.erase(m_entries.begin() + (position - 1));
}

void colStyles::Remove(const QString &name)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->StyleName() == name) {
            // erase invalidates the iterator, so the loop must end here.
            m_entries.erase(it);
            return;
        }
    }
}

void colStyles::Replace(qsizetype position, qsizetype count, std::vector<Entry> entries)
{
    // With five entries, position 2 and count 2 give first 1 and last 3: entries 2 and 3 go.
    // Position 9 clamps to 5 and appends; count 0 only inserts.
    const qsizetype first = std::clamp<qsizetype>(position - 1, 0, Count());
    const qsizetype last = std::clamp<qsizetype>(first + count, first, Count());
    const auto at = m_entries.erase(m_entries.begin() + first, m_entries.begin() + last);
    m_entries.insert(at, std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

qsizetype colStyles::StyleListPosition(qsizetype position) const
{
    return position >= 1 && position <= Count() ? position : -1;
}

qsizetype colStyles::StyleListPosition(const QString &name) const
{
    // Searches from the end, unlike Item: for the names a, b, a it gives 3 for a, while Item
    // returns the entry at 1.
    for (qsizetype i = Count(); i >= 1; --i)
        if (m_entries[size_t(i - 1)]->StyleName() == name)
            return i;
    return -1;
}

} // namespace corvanel
