#pragma once

// Which two CSS declarations can set one and the same value, so that their order decides what a
// browser applies: the rule the round trip judges composed style sheets by, and the fuzz checks of
// the composer hold it to as well. Header only, Qt Core alone.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace corvanel::test {

// The shorthand family of a property: the first word of its name without a vendor prefix ("border",
// "-webkit-border-radius" and "border-top-width" are all "border"), with the properties that set the
// same value under other names brought together (width and inline-size, top and inset,
// page-break-before and break-before, ...). Declarations of different families never set the same
// value. Custom properties are their own family.
struct PropertyName {
    QString name; // lower case, without a vendor prefix
    QString family;
    QString rest; // the name after the family word ("top-width" of border-top-width)
};

inline PropertyName propertyName(const QString &property)
{
    PropertyName p;
    p.name = property.trimmed().toLower();
    if (p.name.startsWith(QLatin1String("--"))) {
        p.family = p.name;
        return p;
    }
    static const QRegularExpression vendor(QStringLiteral("^-(webkit|moz|ms|o|khtml)-"));
    p.name.remove(vendor);
    static const struct {
        const char *prefix;
        const char *family;
    } merged[] = {
        // physical and logical sizes and offsets share a value, depending on the writing mode
        { "width", "size" },
        { "height", "size" },
        { "inline-size", "size" },
        { "block-size", "size" },
        { "min-", "size" },
        { "max-", "size" },
        { "top", "inset" },
        { "right", "inset" },
        { "bottom", "inset" },
        { "left", "inset" },
        { "line-height", "font" }, // reset by the font shorthand
        { "page-break-", "break" }, // legacy names of break-before, -after, -inside
        { "word-wrap", "overflow" }, // legacy name of overflow-wrap
        { "grid-gap", "gap" },
        { "grid-row-gap", "gap" },
        { "grid-column-gap", "gap" },
        { "row-gap", "gap" },
        { "column-gap", "gap" },
        { "columns", "column" },
        { "place-", "align" },
        { "justify-", "align" },
        { "text-wrap", "white" }, // white-space sets text-wrap-mode
        { "alignment-baseline", "vertical" },
        { "baseline-shift", "vertical" },
    };
    for (const auto &entry : merged) {
        // A whole word of the name: "width" and "width-x", not "widthx".
        const QLatin1String prefix(entry.prefix);
        const bool word = prefix.endsWith(QLatin1Char('-')) || p.name.size() == prefix.size()
            || (p.name.size() > prefix.size() && p.name.at(prefix.size()) == QLatin1Char('-'));
        if (p.name.startsWith(prefix) && word) {
            p.family = QLatin1String(entry.family);
            p.rest = p.name;
            return p;
        }
    }
    const qsizetype dash = p.name.indexOf(QLatin1Char('-'));
    p.family = dash > 0 ? p.name.left(dash) : p.name;
    p.rest = dash > 0 ? p.name.mid(dash + 1) : QString();
    return p;
}

// Whether two box sides ("" for all of them, "top", "inline-start", ...) can be the same side. A
// physical and a logical side can, depending on the writing mode.
inline bool sidesMeet(const QString &a, const QString &b)
{
    static const QStringList physical = { QStringLiteral("top"), QStringLiteral("right"),
                                          QStringLiteral("bottom"), QStringLiteral("left") };
    if (a.isEmpty() || b.isEmpty() || a == b)
        return true;
    const bool aPhysical = physical.contains(a);
    const bool bPhysical = physical.contains(b);
    if (aPhysical != bPhysical)
        return true;
    if (aPhysical)
        return false;
    // logical: "block" covers "block-start" and "block-end"
    return a.startsWith(b + QLatin1Char('-')) || b.startsWith(a + QLatin1Char('-'));
}

// The part of a border property's name that says which value it sets ("width", "style", "color",
// "radius", "image", ...; empty for width, style and colour together) and the side it sets.
inline void borderParts(const QString &rest, QString &aspect, QString &side)
{
    static const QStringList aspects = { QStringLiteral("width"),  QStringLiteral("style"),
                                         QStringLiteral("color"),  QStringLiteral("radius"),
                                         QStringLiteral("image"),  QStringLiteral("collapse"),
                                         QStringLiteral("spacing") };
    QStringList words = rest.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    aspect.clear();
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (aspects.contains(words.at(i))) {
            aspect = words.at(i);
            words = words.mid(0, i);
            break;
        }
    }
    side = words.join(QLatin1Char('-'));
}

// True when the two properties can set one and the same value, so the order of their declarations
// decides what a browser applies. Where that is not certain, they count as overlapping.
inline bool overlap(const PropertyName &a, const PropertyName &b)
{
    if (a.family != b.family)
        return a.family == QLatin1String("all") || b.family == QLatin1String("all");
    if (a.name == b.name || a.rest.isEmpty() || b.rest.isEmpty())
        return true;
    const QString &f = a.family;
    if (f == QLatin1String("margin") || f == QLatin1String("padding") || f == QLatin1String("inset"))
        return sidesMeet(a.rest, b.rest);
    if (f == QLatin1String("size")) {
        // width and min-width are separate values; width and inline-size can be one
        const auto kind = [](const QString &rest) {
            return rest.startsWith(QLatin1String("min-")) || rest.startsWith(QLatin1String("max-"))
                ? rest.left(4)
                : QString();
        };
        const QString kindA = kind(a.rest);
        const QString kindB = kind(b.rest);
        if (kindA != kindB)
            return false;
        const QString dimA = a.rest.mid(kindA.size());
        const QString dimB = b.rest.mid(kindB.size());
        const bool physicalA = dimA == QLatin1String("width") || dimA == QLatin1String("height");
        const bool physicalB = dimB == QLatin1String("width") || dimB == QLatin1String("height");
        return dimA == dimB || physicalA != physicalB;
    }
    if (f == QLatin1String("border")) {
        QString aspectA, sideA, aspectB, sideB;
        borderParts(a.rest, aspectA, sideA);
        borderParts(b.rest, aspectB, sideB);
        static const QStringList ownValues = { QStringLiteral("radius"), QStringLiteral("image"),
                                               QStringLiteral("collapse"), QStringLiteral("spacing") };
        if (ownValues.contains(aspectA) || ownValues.contains(aspectB))
            return aspectA == aspectB;
        return (aspectA.isEmpty() || aspectB.isEmpty() || aspectA == aspectB) && sidesMeet(sideA, sideB);
    }
    // families whose longhands are named after their shorthand: font-variant covers font-variant-caps,
    // background-position covers background-position-x
    static const QStringList named = { QStringLiteral("font"),      QStringLiteral("background"),
                                       QStringLiteral("list"),      QStringLiteral("outline"),
                                       QStringLiteral("text"),      QStringLiteral("transition"),
                                       QStringLiteral("animation"), QStringLiteral("word"),
                                       QStringLiteral("box"),       QStringLiteral("transform") };
    if (named.contains(f))
        return a.rest.startsWith(b.rest + QLatin1Char('-')) || b.rest.startsWith(a.rest + QLatin1Char('-'));
    return true;
}

} // namespace corvanel::test
