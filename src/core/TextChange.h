#pragma once

#include <QString>

namespace corvanel {

// One change of a text: `removed`, which stood at `position`, gave way to `inserted`.
struct TextChange {
    qsizetype position = 0;
    QString removed;
    QString inserted;

    // The change that takes this one back.
    TextChange inverse() const { return { position, inserted, removed }; }
    // Applies the change to a text that holds `removed` at `position`.
    void applyTo(QString &text) const { text.replace(position, removed.size(), inserted); }
    bool isEmpty() const { return removed.isEmpty() && inserted.isEmpty(); }

    // The smallest change that turns one text into the other: what stands between their common
    // start and their common end.
    static TextChange between(const QString &before, const QString &after)
    {
        const qsizetype common = before.size() < after.size() ? before.size() : after.size();
        qsizetype start = 0;
        while (start < common && before.at(start) == after.at(start))
            ++start;
        qsizetype tail = 0;
        while (tail < common - start
               && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
            ++tail;
        return { start, before.mid(start, before.size() - start - tail),
                 after.mid(start, after.size() - start - tail) };
    }
};

} // namespace corvanel
