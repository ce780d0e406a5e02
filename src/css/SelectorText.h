#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <tuple>

namespace corvanel {

// How much a selector weighs in the cascade: its ids, then its classes, attribute selectors and
// pseudo-classes, then its type selectors and pseudo-elements. Compared in that order.
struct Specificity {
    int ids = 0;
    int classes = 0;
    int types = 0;

    friend bool operator<(const Specificity &a, const Specificity &b)
    {
        return std::tie(a.ids, a.classes, a.types) < std::tie(b.ids, b.classes, b.types);
    }
    friend bool operator==(const Specificity &a, const Specificity &b)
    {
        return std::tie(a.ids, a.classes, a.types) == std::tie(b.ids, b.classes, b.types);
    }
    friend bool operator!=(const Specificity &a, const Specificity &b) { return !(a == b); }
};

// The selectors of a selector list ("h1, .note > p"), split at the commas that stand outside
// parentheses, brackets, strings and comments; comments become a space and each selector is trimmed.
// Empty parts are left out.
QStringList SplitSelectorList(QStringView list);

// The specificity of one selector (not a list): :where() weighs nothing; :is(), :not(), :has() weigh
// as their heaviest argument; :nth-child(2n of S) as a pseudo-class and its heaviest S; the old
// pseudo-elements written with one colon (:before, :after, :first-line, :first-letter) as types.
Specificity SelectorSpecificity(QStringView selector);

// A compound selector of nothing but an optional type (or "*"), classes and ids: "p", ".note",
// "h1#top", "li.active.first". Names are read with their escapes resolved ("md\:flex" is
// "md:flex"); the type is in lower case.
struct SimpleCompound {
    QString type; // empty for none or "*"
    QStringList classes;
    QStringList ids;
};
// The compound, or nothing when the selector holds anything else (a combinator, an attribute, a
// pseudo-class, a namespace).
std::optional<SimpleCompound> ReadSimpleCompound(QStringView selector);

} // namespace corvanel
