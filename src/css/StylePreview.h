#pragma once

#include "css/StyleValues.h"

#include <QString>
#include <QStringList>

namespace corvanel {

// The sample the style entry editor shows for a record: a heading and a paragraph carrying the
// record's properties, as far as Qt's rich text can draw them, and the set properties it cannot.
//
// Built from the record's fields directly (composing would normalise the record). The only text of
// the user that reaches the markup is the CSS values, and only values that cannot leave their
// declaration or the style attribute: see safeCssValue(). Lengths in units the rich text does not
// read (in, cm, mm, pt, pc where it wants pixels) are converted; relative lengths it cannot resolve
// (em, ex, %) are listed as not shown rather than drawn wrongly.
class StylePreview {
public:
    explicit StylePreview(const StyleValues &values);

    // The whole document for QTextDocument::setHtml.
    const QString &html() const { return m_html; }
    // The declarations placed on both blocks, "color: red; font-weight: bold"; empty for none.
    const QString &css() const { return m_css; }
    // The alignment placed as the blocks' align attribute ("left", "right", "center", "justify").
    const QString &alignment() const { return m_align; }
    // CSS names of the set properties the sample does not show, in the record's listing order, each
    // once: "background-repeat", "margin-left", "padding", "cursor", ...
    const QStringList &unshownProperties() const { return m_unshown; }

    // The value as it may stand in a declaration, trimmed; empty when it holds '"', '<', '>', ';',
    // '{', '}', '\' or a comment mark, any of which could end the declaration or the attribute.
    static QString safeCssValue(const QString &value);

    static QString headingText();
    static QString paragraphText();

private:
    void place(const QString &name, const QString &value, const QString &shown);
    void placeFontFamily(const StyleValues &values);
    void placeMargins(const StyleValues &values);
    void leaveOut(const QString &name);

    QStringList m_declarations;
    QStringList m_unshown;
    QString m_align;
    QString m_css;
    QString m_html;
};

} // namespace corvanel
