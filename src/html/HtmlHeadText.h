#pragma once

#include "html/HtmlHeader.h"
#include "html/HtmlTag.h"
#include "html/TextReplacement.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace corvanel {

// A page's HEAD element as it stands in the page text: where each element that the header dialog
// edits stands, and what the header says (HtmlHeader). Writing an edited header back changes the
// page only where the header changed:
// - a changed element is rewritten in place: only the attributes whose values changed are
//   touched, in their quoting and letter case; every other attribute stays as written;
// - an added element goes after the last element of its kind, or, when there is none, after the
//   elements that come before its kind in a new header (title, sound, base, META, LINK, style,
//   script), or at the start of the HEAD;
// - a removed element takes its own text with it, and its line when it stood alone on it;
// - the title is replaced inside its element.
// Everything else (comments, other elements, a second style or script block, white space) stays as
// it is.
//
// Elements are read as a browser reads them: whole tag names, attribute names in any letter case,
// values in double quotes, single quotes or none. Comments and the text of the TITLE, STYLE and
// SCRIPT elements hold no elements. The HEAD ends at its closing tag, or, without one, at the BODY
// (or the end of the text).
class HtmlHeadText {
public:
    explicit HtmlHeadText(const QString &pageText);

    // Whether the page has a HEAD start tag.
    bool hasHead() const { return m_headStart >= 0; }

    // The header as read. Without a HEAD the title is "No title found"; a HEAD without a TITLE
    // gives "Unknown page title" (neither is written back unless the user changes it).
    const HtmlHeader &header() const { return m_header; }

    // The one change of the page text (from the first place that changes to the last) that makes
    // the header say `edited`; nothing when the page would stay as it is. Rows are matched with the
    // page's elements by their source; a read row that is missing from `edited` was removed.
    // A page without HEAD gets a new one (after "<HTML>", or at the start of the text).
    std::optional<TextReplacement> changeTo(const HtmlHeader &edited) const;

    // The charset the page declares: the value of a META charset, or the charset= part of a META
    // http-equiv="Content-Type"; empty when it declares none.
    QString declaredCharset() const;
    // The change that makes the page declare `charset`: the declaration rewritten in place, or a
    // new META charset at the start of the HEAD; nothing when it declares that charset already.
    std::optional<TextReplacement> charsetChange(const QString &charset) const;

    enum class Kind { Title, Sound, Base, Meta, Link, Style, Script };
    struct Element {
        Kind kind = Kind::Meta;
        qsizetype start = 0; // its "<"
        qsizetype end = 0; // just after its ">" (after the closing tag's, for a block)
        qsizetype innerStart = 0; // a TITLE's text: after the start tag ...
        qsizetype innerEnd = 0; // ... up to the closing tag
    };
    // The elements read, in page order.
    const std::vector<Element> &elements() const { return m_elements; }

private:
    struct Edit {
        qsizetype start;
        qsizetype length;
        QString text;
    };

    void read();
    const Element *first(Kind kind) const;
    QString elementText(const Element &e) const { return m_page.mid(e.start, e.end - e.start); }

    // The new elements of `kind` put after the last element of their kind that stays (see the
    // class), or at the start of the HEAD: each on a line of its own, indented as the line it
    // follows, when that element stands at the start of its line; else straight after it.
    Edit insertion(Kind kind, const std::vector<const Element *> &removed, const QStringList &elements,
                   bool atHeadStart = false) const;
    Edit removal(const Element &e) const;
    // The element with its attributes set: (name, new value, drop the attribute when emptied).
    struct AttributeChange {
        AttributeChange(QString n, QString v, bool drop = false, QString rename = QString())
            : name(std::move(n)), value(std::move(v)), dropWhenEmpty(drop), renameTo(std::move(rename))
        {
        }
        QString name; // the attribute to change (any letter case)
        QString value;
        bool dropWhenEmpty;
        QString renameTo; // not empty: the attribute takes this name (the META type)
    };
    QString withAttributes(const Element &e, const std::vector<AttributeChange> &changes) const;

    QString newTitle(const QString &title) const;
    QString newSound(const HtmlHeader &h) const;
    QString newBase(const HtmlHeader &h) const;
    QString newMeta(const MetaTagRow &row) const;
    QString newLink(const LinkRow &row) const;
    std::optional<TextReplacement> newHead(const HtmlHeader &edited) const;

    QString m_page;
    QString m_lineBreak; // the page's: CR LF, or LF for a page of bare LFs
    PageLetterCase m_case;
    qsizetype m_headStart = -1; // the HEAD start tag's "<"
    qsizetype m_headOpenEnd = 0; // just after its ">"
    qsizetype m_headEnd = 0; // where its closing tag (or the BODY, or the end of the text) begins
    std::vector<Element> m_elements;
    std::vector<const Element *> m_metas;
    std::vector<const Element *> m_links;
    HtmlHeader m_header;
};

} // namespace corvanel
