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
};

} // namespace corvanel
