#include "css/clsStyleFile.h"

#include <QCoreApplication>

#include "core/AsciiSearch.h"
#include "core/SettingKeys.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "css/CssScanner.h"
#include "css/DefinitionFormatter.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace corvanel {

namespace {

// Appends the parts to out with one growth at most; the composed sheet is written in many small
// pieces.
void appendParts(QString &out, std::initializer_list<QStringView> parts)
{
    qsizetype total = 0;
    for (QStringView part : parts)
        total += part.size();
    qsizetype at = out.size();
    out.resize(at + total);
    QChar *o = out.data() + at;
    for (QStringView part : parts) {
        std::copy(part.begin(), part.end(), o);
        o += part.size();
    }
}

bool isEdgeSpace(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n')
        || ch == QLatin1Char('\r');
}

using Token = CssScanner::Token;

// Removes every comment, "/*" through its "*/", outside strings. Removing one can join a "/" before
// it and a "*" after it into a new "/*", which is removed in turn. A comment never closed drops
// everything from it on.
QString removeComments(QStringView text)
{
    QString out;
    out.reserve(text.size());
    CssScanner scanner(text);
    qsizetype copied = 0; // the text before this is in out or removed
    qsizetype markEnd = -1; // out's size just after its last string or escape
    while (true) {
        const Token token = scanner.next<0>();
        if (token != Token::Comment && token != Token::End) {
            if (token == Token::String || token == Token::Escape) {
                out += text.mid(copied, scanner.end() - copied);
                copied = scanner.end();
                markEnd = out.size();
            }
            continue;
        }
        out += text.mid(copied, scanner.start() - copied);
        copied = scanner.end();
        if (token == Token::End || !scanner.closed())
            break;
        // out ends with a "/" of its own, not one inside a string or escape: with a "*" after the
        // comment it opens the next one.
        if (copied < text.size() && text.at(copied) == QLatin1Char('*') && !out.isEmpty()
            && out.back() == QLatin1Char('/') && out.size() != markEnd) {
            out.chop(1);
            ++copied;
            scanner.seek(copied, CssScanner::InComment);
        }
    }
    return out;
}

// Removes the HTML comment marks "<!--" and "-->" and tags ("<" and a letter, "/", "!" or "?"
// through the next ">") outside strings.
QString removeHtmlMarks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    CssScanner scanner(text);
    qsizetype i = 0;
    while (i < n) {
        // Strings and escapes are kept whole; the marks are sought in the text before them.
        const Token token = scanner.next<0>();
        const qsizetype kept = token == Token::End ? n : scanner.start();
        while (i < kept) {
            const QChar ch = text.at(i);
            const QStringView rest = text.mid(i);
            if (rest.startsWith(QLatin1String("<!--"))) {
                i += 4;
                continue;
            }
            if (rest.startsWith(QLatin1String("-->"))) {
                i += 3;
                continue;
            }
            if (ch == QLatin1Char('<') && i + 1 < n) {
                const QChar next = text.at(i + 1);
                if (next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!')
                    || next == QLatin1Char('?')) {
                    const qsizetype gt = text.indexOf(QLatin1Char('>'), i + 1);
                    if (gt >= 0) {
                        i = gt + 1;
                        continue;
                    }
                }
            }
            out.append(ch);
            ++i;
        }
        if (i > kept) {
            // A tag ran over the string or escape: the walk goes on after the tag.
            scanner.seek(i);
            continue;
        }
        out += text.mid(i, scanner.end() - i);
        i = scanner.end();
    }
    return out;
}

QStringView trimEdgeSpaces(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isEdgeSpace(text.at(first)))
        ++first;
    while (last > first && isEdgeSpace(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString cleanStyleName(QStringView namePiece)
{
    // Most names hold neither a comment nor an HTML mark, and nothing is removed from them. The
    // marks are found by their rarer characters: "<", the "*" of "/*" and the ">" of "-->".
    bool plain = true;
    const char16_t *const begin = namePiece.utf16();
    const char16_t *const end = begin + namePiece.size();
    for (const char16_t *q = FindFirstOf<u'<', u'*', u'>'>(begin, end); q < end && plain;
         q = FindFirstOf<u'<', u'*', u'>'>(q + 1, end)) {
        if (*q == u'<')
            plain = false;
        else if (*q == u'*')
            plain = !(q - begin >= 1 && q[-1] == u'/');
        else
            plain = !(q - begin >= 2 && q[-1] == u'-' && q[-2] == u'-');
    }
    if (plain)
        return trimEdgeSpaces(namePiece).toString();
    return trimEdgeSpaces(removeHtmlMarks(removeComments(namePiece))).toString();
}

// One top-level piece of the rules: a block (name piece, "{" ... matching "}") or a statement
// (text through its ";"). Positions are 0-based in the text read.
struct Piece {
    qsizetype start; // first character of the name piece
    qsizetype open; // the block's "{", or the statement's ";"
    qsizetype end; // the block's matching "}", or the statement's ";"
    bool statement;
    bool nested;
};

struct Comment {
    qsizetype start; // the "/*"
    qsizetype close; // the "*/", -1 when the comment is never closed
};

} // namespace

clsStyleFile::clsStyleFile() : m_header(DefaultHeader())
{
}

QString clsStyleFile::DefaultHeader()
{
    return QStringLiteral("<STYLE type=\"text/css\">");
}

QString clsStyleFile::HiddenPlaceholderName()
{
    return QStringLiteral(".StyleSheetHiddenPlaceHolder");
}

QString clsStyleFile::HiddenPlaceholderText()
{
    return QStringLiteral("{ display: none; }");
}

void clsStyleFile::Initialise()
{
    m_fileName.clear();
    m_header = DefaultHeader();
    m_rawFileContents.clear();
    m_Styles.Clear();
    m_encoding = TextEncoding::Utf8;
}

IoError clsStyleFile::LoadFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    TextFileContents contents;
    if (IoError error = ReadTextFile(path, contents))
        return error;
    m_rawFileContents = std::move(contents.text);
    m_encoding = contents.encoding;
    ParseRawContents();
    m_fileName = path;
    return {};
}

void clsStyleFile::AcceptStyleEntries(const QString &text)
{
    m_rawFileContents = text;
    ParseRawContents();
}

void clsStyleFile::ParseRawContents()
{
    IsolateStyleBlock();
    m_Styles.Clear();
    ReadHeader();
    ReadStyleEntries();
    RemoveHiddenPlaceholder();
}

namespace {

// A STYLE tag mark counts only as a whole tag name: "<STYLESHEET" or "<style0" is another tag.
qsizetype IndexOfStyleTag(const QString &text, QLatin1String mark, qsizetype from = 0)
{
    for (qsizetype at = IndexOfUpperMark(text, mark, from); at >= 0;
         at = IndexOfUpperMark(text, mark, at + 1)) {
        const qsizetype next = at + mark.size();
        if (next >= text.size())
            return at;
        const QChar c = text.at(next);
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char(':'))
            return at;
    }
    return -1;
}

} // namespace

void clsStyleFile::IsolateStyleBlock()
{
    QString &r = m_rawFileContents;
    // The tag marks are found in any letter case, at the places a search of the upper-cased text
    // finds them. Every mark starts with "<", so the searches start at the first one, and a text
    // without any (a bare CSS file) is passed over only once.
    qsizetype from = IndexOfUpperMark(r, QLatin1String("<"));
    if (from >= 0 && IndexOfUpperMark(r, QLatin1String("<HTML>"), from) >= 0) {
        const qsizetype h = IndexOfUpperMark(r, QLatin1String("<HEAD>"), from);
        if (h >= 0) {
            // Without "</HEAD>" the text from "<HEAD>" to the end is searched.
            const qsizetype e = IndexOfUpperMark(r, QLatin1String("</HEAD>"), h);
            r = r.mid(h, e >= 0 ? e - h : -1);
            from = 0;
        }
    }

    const qsizetype s = from < 0 ? -1 : IndexOfStyleTag(r, QLatin1String("<STYLE"), from);
    if (s >= 0) {
        const qsizetype e = IndexOfStyleTag(r, QLatin1String("</STYLE"), s);
        if (e >= 0)
            r = r.mid(s, e - s + 8);
        else
            r.clear();
        return;
    }
    if (r.isEmpty())
        return;

    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        QCoreApplication::translate(
            "clsStyleFile",
            "This file is suspected of not actaually being a real CSS file, are you sure "
            "that it is?  If so, Corvanel will attempt to open it"),
        QCoreApplication::translate("clsStyleFile", "File validation"), PromptIcon::None,
        PromptButtons::YesNo);
    if (answer == PromptAnswer::Yes) {
        const QString nl = NewLine();
        // Built in one buffer: the text is copied once, however large it is.
        QString wrapped;
        wrapped.reserve(r.size() + 32);
        wrapped += QLatin1String("<STYLE>");
        wrapped += nl;
        wrapped += QLatin1String("<!--");
        wrapped += nl;
        wrapped += r;
        wrapped += nl;
        wrapped += QLatin1String("-->");
        wrapped += nl;
        wrapped += QLatin1String("</STYLE>");
        r = std::move(wrapped);
    } else {
        r.clear();
    }
}

void clsStyleFile::ReadHeader()
{
    const QString &r = m_rawFileContents;
    // The tag is sought in the text with its leading spaces trimmed, and that position is taken in
    // the text itself.
    qsizetype lead = 0;
    while (lead < r.size() && r.at(lead) == QLatin1Char(' '))
        ++lead;
    const qsizetype found = IndexOfStyleTag(r, QLatin1String("<STYLE"), lead);
    const qsizetype p = found >= 0 ? found - lead + 1 : 0;
    const qsizetype g = InStr(r, QStringLiteral(">"));
    // A block whose opening tag has no ">" keeps the default header rather than an empty one.
    if (p > 0 && g > 0)
        m_header = TrimSpaces(Mid(r, p, g));
    else
        m_header = DefaultHeader();
}

void clsStyleFile::ReadStyleEntries()
{
    const QString &r = m_rawFileContents;
    // The rules start after the opening STYLE tag (R starts with it, see IsolateStyleBlock).
    const qsizetype tagEnd = r.indexOf(QLatin1Char('>'));
    const qsizetype begin = tagEnd >= 0 ? tagEnd + 1 : 0;

    // The walk over the text: braces are matched and counted, statements found, comments noted.
    // Braces and semicolons inside comments, strings and parentheses, and escaped ones, do not
    // count. A "(" that is never closed would hide every brace after it, so then the text is walked
    // once more with parentheses hiding nothing.
    std::vector<Piece> pieces;
    std::vector<Comment> comments;
    qsizetype opening = 0;
    qsizetype closing = 0;
    qsizetype depth = 0;
    qsizetype open = -1;
    const auto walk = [&](bool parensHide) {
        pieces.clear();
        comments.clear();
        opening = closing = depth = 0;
        open = -1;
        qsizetype pieceStart = begin;
        bool nested = false;
        CssScanner scanner(r, begin);
        // Inside a block a semicolon ends nothing the walk looks for, and is passed over.
        constexpr unsigned outside = CssScanner::Parentheses | CssScanner::Braces | CssScanner::Semicolons;
        constexpr unsigned inside = CssScanner::Parentheses | CssScanner::Braces;
        const auto next = [&] {
            if (parensHide)
                return depth > 0 ? scanner.next<inside>() : scanner.next<outside>();
            return depth > 0 ? scanner.next<inside & ~CssScanner::Parentheses>()
                             : scanner.next<outside & ~CssScanner::Parentheses>();
        };
        for (Token token = next(); token != Token::End; token = next()) {
            if (token == Token::Comment) {
                comments.push_back({ scanner.start(), scanner.closed() ? scanner.end() - 2 : -1 });
                continue;
            }
            if (parensHide && scanner.parenDepth() > 0)
                continue;
            const qsizetype i = scanner.start();
            if (token == Token::OpenBrace) {
                ++opening;
                if (depth == 0) {
                    open = i;
                    nested = false;
                } else {
                    nested = true;
                }
                ++depth;
            } else if (token == Token::CloseBrace) {
                ++closing;
                // A "}" without its "{" stays in the next name piece.
                if (depth > 0 && --depth == 0) {
                    pieces.push_back({ pieceStart, open, i, false, nested });
                    pieceStart = i + 1;
                }
            } else if (depth == 0 && scanner.isStatementEnd(token)) {
                pieces.push_back({ pieceStart, i, i, true, false });
                pieceStart = i + 1;
            }
        }
        return !parensHide || scanner.parenDepth() == 0;
    };
    if (!walk(true))
        walk(false);
    // A block still open at the end is not read; its "{" bounds the last entry's comment.
    const qsizetype unclosedOpen = depth > 0 ? open : -1;

    if (opening != closing) {
        Prompts().beep();
        Prompts().message(
            QCoreApplication::translate("clsStyleFile",
                                        "This file has a problem, the brace count does not match.")
                + NewLine()
                + QCoreApplication::translate("clsStyleFile",
                                              "Corvanel will try to load as much of the file as it can, but "
                                              "any styles defined after the problem style will not be "
                                              "loaded.  The affected stylename should be apparent."),
            QStringLiteral("Corvanel"), PromptIcon::None, PromptButtons::Ok);
    }

    // Names; a statement that is nothing but its ";" is no entry.
    struct Named {
        const Piece *piece;
        QString name;
    };
    std::vector<Named> named;
    named.reserve(pieces.size());
    for (const Piece &piece : pieces) {
        const qsizetype length = piece.statement ? piece.end - piece.start + 1 : piece.open - piece.start;
        QString name = cleanStyleName(QStringView(r).mid(piece.start, length));
        if (piece.statement && name == QLatin1String(";"))
            continue;
        named.push_back({ &piece, std::move(name) });
    }

    // Each entry gets the first comment that starts after its end and before the next entry's "{"
    // or ";". The first entry also takes a comment before its name (which comes first). A comment
    // inside a definition stays where it is: the definition is written with it.
    std::size_t nextComment = 0;
    const auto usable = [&](std::size_t index, qsizetype bound) {
        return index < comments.size() && comments[index].close >= 0
            && (bound < 0 || comments[index].start < bound);
    };
    for (std::size_t k = 0; k < named.size(); ++k) {
        const Piece &piece = *named[k].piece;
        const qsizetype bound = k + 1 < named.size() ? named[k + 1].piece->open : unclosedOpen;
        std::size_t chosen = comments.size();
        if (k == 0) {
            while (nextComment < comments.size() && comments[nextComment].start < piece.start)
                ++nextComment;
            const std::size_t first = nextComment;
            if (usable(first, piece.open)) {
                chosen = first;
            } else {
                std::size_t after = first;
                while (after < comments.size() && comments[after].start <= piece.end)
                    ++after;
                chosen = usable(after, bound) ? after : comments.size();
            }
        } else {
            while (nextComment < comments.size() && comments[nextComment].start <= piece.end)
                ++nextComment;
            if (usable(nextComment, bound))
                chosen = nextComment;
        }
        QString comment;
        if (chosen < comments.size())
            comment = r.mid(comments[chosen].start, comments[chosen].close - comments[chosen].start);
        if (piece.statement)
            m_Styles.Add(clsStyle::CreateStatement(named[k].name, comment));
        else
            m_Styles.Add(clsStyle::Create(std::move(named[k].name),
                                          r.mid(piece.open, piece.end - piece.open + 1), std::move(comment),
                                          piece.nested));
    }
}

QString clsStyleFile::CleanStyleName(const QString &namePiece)
{
    return cleanStyleName(namePiece);
}

void clsStyleFile::RemoveHiddenPlaceholder()
{
    const QString name = HiddenPlaceholderName();
    const QString text = HiddenPlaceholderText();
    for (qsizetype i = 1; i <= m_Styles.Count(); ++i) {
        const colStyles::Entry entry = m_Styles.Item(i);
        if (entry->StyleName() == name && entry->StyleText() == text) {
            m_Styles.Remove(i);
            return;
        }
    }
}

QString clsStyleFile::FileTitle() const
{
    const qsizetype p = InStr(m_header, QStringLiteral("title="));
    if (p == 0)
        return QString();
    const QString rest = Mid(m_header, p + 6);
    if (!rest.startsWith(QLatin1Char('"')))
        return rest;
    const qsizetype q = rest.indexOf(QLatin1Char('"'), 1);
    return q < 0 ? rest.mid(1) : rest.mid(1, q - 1);
}

QString clsStyleFile::StyleDefs() const
{
    const QString nl = NewLine();
    const QChar tab = QLatin1Char('\t');
    const QString useHidden = m_settings ? m_settings->Item(SettingKeys::UseHiddenStyleEntry)
                                         : QString(SettingKeys::DefaultUseHiddenStyleEntry);

    // The composed text is about as long as the text read; reserving it once saves the regrowth.
    QString out;
    out.reserve(m_header.size() + m_rawFileContents.size() + m_rawFileContents.size() / 2 + 64);
    out += m_header;
    out += nl;
    out += QLatin1String("<!--");
    out += nl;
    const QString placeholder = tab + HiddenPlaceholderName() + QLatin1Char(' ') + HiddenPlaceholderText()
        + nl + nl;
    // The placeholder is a rule: it goes after the statements that lead the sheet (@charset,
    // @import, @namespace), which browsers ignore when any rule stands before them.
    bool placeholderDue = useHidden == SettingKeys::True;
    for (const colStyles::Entry &entry : m_Styles) {
        if (placeholderDue && !entry->IsStatement()) {
            out += placeholder;
            placeholderDue = false;
        }
        const clsStyle &style = *entry;
        if (style.IsStatement()) {
            out += tab;
            out += style.StyleName();
            out += style.Comment();
            out += nl;
            out += nl;
            continue;
        }
        const QStringView tabText(&tab, 1);
        // The entry is written in one piece: tab, name, line break, the definition (after a tab when
        // it starts with its brace), the comment and two line breaks.
        if (m_formatter && !style.KeptAsRead()) {
            QString definition = m_formatter->Format(style.StyleText());
            // A definition with nothing to write still gets its braces: without them, reading the
            // file again would join this name to the next entry's.
            if (definition.isEmpty())
                definition = QStringLiteral("{ }");
            appendParts(out,
                        { tabText, style.StyleName(), nl,
                          definition.startsWith(QLatin1Char('{')) ? tabText : QStringView(), definition,
                          style.Comment(), nl, nl });
        } else {
            appendParts(out,
                        { tabText, style.StyleName(), nl,
                          style.StyleText().startsWith(QLatin1Char('{')) ? tabText : QStringView(),
                          style.StyleText(), style.Comment(), nl, nl });
        }
    }
    if (placeholderDue)
        out += placeholder;
    out += QStringLiteral("-->") + nl;
    out += QStringLiteral("</style>") + nl;
    return out;
}

IoError clsStyleFile::Save(const QString &path)
{
    const QString target = path.isEmpty() ? m_fileName : path;
    if (target.isEmpty())
        return {};
    const QString text = StyleDefs() + NewLine();
    if (IoError error = WriteTextFile(target, text, m_encoding))
        return error;
    m_encoding = EncodingFor(text, m_encoding);
    m_fileName = target;
    return {};
}

} // namespace corvanel
