#pragma once

#include <QString>
#include <memory>

namespace corvanel {

// One rule of a style sheet: the selector, the definition with its braces, and an optional comment.
// Entries are shared: the collection holds std::shared_ptr<clsStyle>, and changing an entry found
// in it changes the style sheet.
class clsStyle {
public:
    clsStyle() = default;
    clsStyle(const QString &name, const QString &text, const QString &comment = QString());

    static std::shared_ptr<clsStyle> Create(const QString &name, const QString &text,
                                            const QString &comment = QString());

    QString StyleName() const { return m_name; }
    void SetStyleName(const QString &name) { m_name = name; }
    QString StyleText() const { return m_text; }
    void SetStyleText(const QString &text) { m_text = text; }
    // Empty, or a text that begins with "/*" and contains "*/".
    QString Comment() const { return m_comment; }
    // Stores the comment normalised: spaces trimmed, "/* " put before a text that does not begin
    // with "/*", " */" appended to one that holds no "*/". Empty stays empty.
    void SetComment(const QString &comment);

    static QString NormaliseComment(const QString &comment);

private:
    QString m_name;
    QString m_text;
    QString m_comment;
};

} // namespace corvanel
