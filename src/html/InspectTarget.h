#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

namespace corvanel {

// Finds the tag in a page's text that made an element the preview shows. The copy of the page the
// preview is given (never the file, never the text the user edits) carries in every start tag the
// offset of that tag's "<" in the text, as the attribute attributeName(); the element clicked, or the
// nearest element above it with the attribute (html, head, body and tbody can stand in the page
// without a tag), names its tag by that number.
//
// Start tags are found as a browser finds them: "<" and an ASCII letter outside comments, "<!...>"
// and "<?...>", and outside the raw text of script, style, textarea, title, xmp, iframe, noembed and
// noframes; nothing is marked after "<plaintext>". The attribute is put right after the tag name, so
// it comes before any of the page's own (a browser keeps the first of two of a name).
class InspectTarget {
public:
    static QLatin1String attributeName() { return QLatin1String("data-corvanel-at"); }

    // The page with every start tag marked; linear in the text.
    static QString mark(QStringView page);

    // The start tag whose "<" stands at offset in the page: [start, end) from its "<" through its
    // ">" (to the end of the text when it has none). Empty (start -1) when no start tag stands
    // there any more (the page changed since the copy was made).
    struct Span {
        qsizetype start = -1;
        qsizetype end = -1;
        bool isEmpty() const { return start < 0; }
    };
    static Span tagAt(QStringView page, qsizetype offset);
};

} // namespace corvanel
