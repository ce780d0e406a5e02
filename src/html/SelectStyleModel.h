#pragma once

#include "html/StyleLookup.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace corvanel {

// What the Select Style dialog shows, without its controls: the tag name, the style box's list and
// text, and the previews of the offered short names. The dialog fills its controls from it.
class SelectStyleModel {
public:
    struct StyleDefinitionPair {
        QString shortName;
        QString definition; // formatted for the preview
    };

    // The tag to work on, from its "<" to its ">".
    void SetTag(const QString &tag) { m_tag = tag; }
    QString Tag() const { return m_tag; }

    // Fills the tag name, the style box and StyleDefinitions for Tag from the page's styles. Offers
    // the class names of each style name that apply to the tag (see ClassNamesFor): ".name" and
    // "TAG.name" give "name". A tag without a name changes nothing; a page without styles leaves
    // "Sorry, no styles found!" in the box.
    void BuildTagList(const StyleLookup &styles);

    // Adds the short name to the box's list unless an item equals it without regard to case.
    void AddStyleChoice(const QString &shortName);
    // Stores the formatted definition of fullName under shortName (replacing a pair whose short name
    // equals it without regard to case).
    void RememberDefinition(const StyleLookup &styles, const QString &shortName, const QString &fullName);
    // The class names a selector (a style name, which may group several selectors) holds for an
    // element of tagName: those of each compound selector whose element is tagName (letter case
    // ignored), "*" or none; each once, in their order. "P.intro" gives "intro" for P and nothing for
    // DIV; ".row > *" gives "row"; "div.note p" gives "note" for DIV only; "row > *" gives nothing.
    static QStringList ClassNamesFor(const QString &selector, const QString &tagName);

    // Puts the box text to the class (or id) value the tag already carries, in its letter case.
    void ShowCurrentStyle();

    // The definition laid out for the preview: a line break and a tab after every "{" and ";", the
    // closing "}" on a line of its own, spaces trimmed at both ends. Empty stays empty.
    static QString FormatDefinition(const QString &definition);

    // The preview for the style box's text: the definition of the short name it equals (letter case
    // ignored), or "Style definition not found".
    QString PreviewFor(const QString &boxText) const;

    QString TagName() const { return m_tagName; } // lblTagData
    const QStringList &StyleChoices() const { return m_choices; } // cboStyles' list
    QString StyleBoxText() const { return m_boxText; } // cboStyles' text
    void SetStyleBoxText(const QString &text) { m_boxText = text; }
    const std::vector<StyleDefinitionPair> &StyleDefinitions() const { return m_definitions; }

    static QString NoStylesText(); // "Sorry, no styles found!"
    static QString NotSelectedText(); // "Style not selected" and a line break
    static QString NotFoundText(); // "Style definition not found"

private:
    QString m_tag;
    QString m_tagName;
    QStringList m_choices;
    QString m_boxText;
    std::vector<StyleDefinitionPair> m_definitions;
    // Upper-cased names, so that the case-blind lookups do not walk the lists.
    QSet<QString> m_upperChoices;
    QHash<QString, std::size_t> m_definitionIndex;
};

} // namespace corvanel
