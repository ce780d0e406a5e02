#pragma once

#include <QString>

namespace corvanel {

// An edit of the editor's text: replace `length` characters at the 0-based offset `start` with `text`
// (length 0 inserts).
struct TextReplacement {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;

    friend bool operator==(const TextReplacement &a, const TextReplacement &b)
    {
        return a.start == b.start && a.length == b.length && a.text == b.text;
    }
};

} // namespace corvanel
