#pragma once

#include <QString>
#include <memory>

namespace corvanel {

// One rule of a style sheet: the selector, the definition with its braces, and an optional comment.
// Entries are shared: the collection holds std::shared_ptr<clsStyle>, and changing an entry found
// in it changes the style sheet.
//
// Two kinds of entry are kept exactly as they were read and never go through the definition
// parser and composer:
// - an entry whose definition holds a nested block (@media, @supports, @keyframes, nested rules) or
//   a statement ("@layer base { @layer reset; }"): HoldsNestedRules() is true; the name is the block's prelude ("@media (min-width: 576px)");
// - a statement without a block (@charset, @import, @namespace, @layer a, b;): IsStatement() is
//   true; the name is the whole statement through its ";", the definition is empty.
class clsStyle {
public:
    clsStyle() = default;
    clsStyle(const QString &name, const QString &text, const QString &comment = QString());

    static std::shared_ptr<clsStyle> Create(const QString &name, const QString &text,
                                            const QString &comment = QString());
    // For a reader that has scanned the definition already: holdsNestedRules must be what
    // DefinitionHoldsNestedRules(text) gives.
    static std::shared_ptr<clsStyle> Create(const QString &name, const QString &text, const QString &comment,
                                            bool holdsNestedRules);
    // The same, taking over the texts instead of sharing them.
    static std::shared_ptr<clsStyle> Create(QString &&name, QString &&text, QString &&comment,
                                            bool holdsNestedRules);
    // A statement entry: the statement through its ";" as the name, no definition.
    static std::shared_ptr<clsStyle> CreateStatement(const QString &statement,
                                                     const QString &comment = QString());

    QString StyleName() const { return m_name; }
    void SetStyleName(const QString &name) { m_name = name; }
    QString StyleText() const { return m_text; }
    // Stores the definition unchanged and notes whether it holds a nested block.
    void SetStyleText(const QString &text);
    // Empty, or a text that begins with "/*" and contains "*/".
    QString Comment() const { return m_comment; }
    // Stores the comment normalised: spaces trimmed, "/* " put before a text that does not begin
    // with "/*", " */" appended to one that holds no "*/". Empty stays empty.
    void SetComment(const QString &comment);

    // True when the definition holds a block inside its outer braces ("{ a { color: red } }").
    // Follows every change of StyleText.
    bool HoldsNestedRules() const { return m_holdsNestedRules; }
    // True for a statement entry (see above).
    bool IsStatement() const { return m_isStatement; }
    void SetIsStatement(bool statement) { m_isStatement = statement; }
    // True for the entries that are written back as read, never through the parser and composer.
    bool KeptAsRead() const { return m_holdsNestedRules || m_isStatement; }

    static QString NormaliseComment(const QString &comment);
    // True when a "{" stands inside the outer braces of a definition, braces in comments, quoted
    // strings and parentheses, and escaped braces, not counted.
    static bool DefinitionHoldsNestedRules(const QString &definition);
    // True when a statement ("@layer reset;", "@apply font-bold;", "@tailwind utilities;") stands inside
    // the outer braces of a definition. Such a block is kept as read, as a nested block is:
    // HoldsNestedRules() is true for it too.
    static bool DefinitionHoldsStatements(const QString &definition);

private:
    QString m_name;
    QString m_text;
    QString m_comment;
    bool m_holdsNestedRules = false;
    bool m_isStatement = false;
};

} // namespace corvanel
