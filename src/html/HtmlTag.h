#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Tags read as a browser reads them, and the letter case a page writes its tags in.
namespace corvanel {

// The white space of HTML: space, tab, line feed, carriage return, form feed.
bool IsHtmlBlank(QChar c);

// One attribute of a tag. Offsets are 0-based into the tag's text.
struct TagAttribute {
    QString name; // as written
    qsizetype nameStart = 0;
    qsizetype end = 0; // just after the value (its closing quote), or after the name without one
    bool hasValue = false;
    QChar quote; // '"' or '\'' for a quoted value; null for an unquoted one (or none)
    qsizetype valueStart = 0; // the value's first character, inside its quotes
    QString value; // as written, quotes taken off
};

// A start tag from its "<" through its ">": the tag name ends at a blank, "/" or ">"; attribute
// values stand in double quotes, single quotes or none; a name without "=" has no value.
struct HtmlTag {
    QString name; // as written
    std::vector<TagAttribute> attributes; // in their order, duplicates included
    qsizetype closeAt = -1; // where the tag's ">" (or its "/>") begins; -1 when the text has none

    // The first attribute of that name, letter case ignored (a browser keeps the first of two);
    // nullptr when there is none.
    const TagAttribute *find(QStringView attributeName) const;
    // The value of that attribute; empty when there is none.
    QString value(QStringView attributeName) const;
};
HtmlTag ReadHtmlTag(QStringView tag);

// Where the ">" that closes the tag whose "<" stands at `at` is: the first ">" that is not inside a
// quoted attribute value. -1 when the text ends first.
qsizetype TagEnd(QStringView text, qsizetype at);

// Whether `text` holds the start (or end, with "/") tag `name` at `at`: "<", the name in any letter
// case, then a blank, "/", ">" or the end of the text. "<BASE" does not stand for "<BASEFONT".
bool IsTagAt(QStringView text, qsizetype at, QLatin1String name);

// An attribute value written for a tag: in double quotes, or in single quotes when the value holds
// a double quote and no single one (else its double quotes are written as "&quot;").
QString QuotedAttributeValue(const QString &value);

// The letter case a page writes its tag and attribute names in, so that what Corvanel adds to a
// page looks like the rest of it. Each is told by counting the page's names written all in lower
// case against those all in upper case; a page with neither more (a new page) gets the forms
// Corvanel writes by default.
struct PageLetterCase {
    bool lowerTags = false; // more tag names in lower case than in upper case
    bool lowerAttributes = false; // the same for attribute names
    bool upperAttributes = false; // more attribute names in upper case than in lower case

    // A tag name written for the page ("SPAN", "META"): in lower case for a lower-case page.
    QString tag(QLatin1String upperName) const;
    // An attribute name: in lower case or upper case as the page writes them; for a page that
    // writes none, in lower case when its tags are, else as given (the default forms mix the two:
    // REL, HREF, type, title).
    QString attribute(QLatin1String defaultName) const;
};
PageLetterCase LetterCaseOf(QStringView page);

} // namespace corvanel
