#include "widgets/CssHighlighter.h"

#include <QFont>
#include <QSizeF>
#include <QStringView>
#include <QTextDocument>
#include <algorithm>
#include <array>

namespace corvanel {

namespace {

// The state a line ends in, kept as the block state of the line: flags in the low byte, the number
// of open grouping blocks (@media ...) above them.
enum : int {
    InComment = 1 << 0,
    InTag = 1 << 1,
    InAtRule = 1 << 2, // the prelude of an at-rule, up to its ";" or "{"
    AtRuleGroups = 1 << 3, // that at-rule's block holds rules, not declarations
    InBlock = 1 << 4, // a declaration block
    InValue = 1 << 5, // a property's value inside a declaration block
    InDoubleString = 1 << 6,
    InSingleString = 1 << 7,
    InString = InDoubleString | InSingleString,
    FlagMask = 0xFF,
    DepthShift = 8,
    MaxDepth = 0xFFFF,
};

using Kind = CssHighlighter::Kind;
constexpr int KindCount = int(Kind::String) + 1;

const std::array<QTextCharFormat, KindCount> &formats()
{
    static const std::array<QTextCharFormat, KindCount> table = [] {
        std::array<QTextCharFormat, KindCount> t;
        for (int k = 1; k < KindCount; ++k)
            t[k].setForeground(CssHighlighter::colour(Kind(k)));
        t[int(Kind::Comment)].setFontItalic(true);
        t[int(Kind::AtRule)].setFontWeight(QFont::Bold);
        t[int(Kind::Selector)].setFontWeight(QFont::Bold);
        return t;
    }();
    return table;
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// True when the at-rule's block holds rules (with selectors) rather than declarations.
bool groupsRules(QStringView name)
{
    // A vendor prefix ("-webkit-keyframes") does not change what the block holds.
    if (name.startsWith(QLatin1Char('-'))) {
        const qsizetype dash = name.indexOf(QLatin1Char('-'), 1);
        if (dash > 0)
            name = name.mid(dash + 1);
    }
    static const char *const grouping[] = {
        "media", "supports", "document", "layer", "container", "keyframes"
    };
    for (const char *g : grouping) {
        if (name.compare(QLatin1String(g), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool startsWith(const QString &text, qsizetype at, QLatin1String what,
                Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return QStringView(text).mid(at).startsWith(what, cs);
}

// "</style" as a whole tag name, in any letter case.
bool isClosingStyleTag(const QString &text, qsizetype at)
{
    if (!startsWith(text, at, QLatin1String("</style"), Qt::CaseInsensitive))
        return false;
    const qsizetype after = at + 7;
    return after >= text.size() || !isNameChar(text.at(after));
}

bool startsTag(const QString &text, qsizetype at)
{
    if (at + 1 >= text.size())
        return false;
    const QChar next = text.at(at + 1);
    return next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!');
}

// Collects the kinds character by character and hands them to the highlighter as few runs as it can.
class RunCollector {
public:
    template <typename SetFormat>
    void add(qsizetype from, qsizetype length, Kind kind, SetFormat &&setFormat)
    {
        if (kind == m_kind && from == m_end) {
            m_end += length;
            return;
        }
        flush(setFormat);
        m_kind = kind;
        m_start = from;
        m_end = from + length;
    }

    template <typename SetFormat>
    void flush(SetFormat &&setFormat)
    {
        if (m_kind != Kind::Plain && m_end > m_start)
            setFormat(m_start, m_end - m_start, formats()[int(m_kind)]);
        m_kind = Kind::Plain;
        m_start = m_end = 0;
    }

private:
    Kind m_kind = Kind::Plain;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};

} // namespace

CssHighlighter::CssHighlighter(QTextDocument *document) : QSyntaxHighlighter(static_cast<QObject *>(document))
{
    setDocument(document);
    recolourAll();
}

void CssHighlighter::recolourAll()
{
    QTextDocument *doc = document();
    if (!doc)
        return;
    // Colouring a line outside an edit of the text makes the document's layout lay it out at once,
    // and with a page size each of those requests costs time that grows with the text. Without a
    // page size the layout only notes them; giving the page size back lays the text out once.
    const QSizeF pageSize = doc->pageSize();
    if (pageSize.isNull()) {
        rehighlight();
        return;
    }
    doc->setPageSize(QSizeF(0, 0));
    rehighlight();
    doc->setPageSize(pageSize);
}

QTextCharFormat CssHighlighter::format(Kind kind)
{
    return formats()[int(kind)];
}

QColor CssHighlighter::colour(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return QColor();
    case Kind::Markup: return QColor(0x00, 0x80, 0x00); // dark green, as the tags of an HTML page
    case Kind::Comment: return QColor(0x80, 0x80, 0x80); // grey
    case Kind::AtRule: return QColor(0x80, 0x00, 0x80); // purple
    case Kind::Selector: return QColor(0x00, 0x00, 0x80); // navy
    case Kind::Property: return QColor(0xA3, 0x15, 0x15); // dark red
    case Kind::Value: return QColor(0x00, 0x00, 0xC0); // blue
    case Kind::String: return QColor(0xB3, 0x5A, 0x00); // brown
    }
    return QColor();
}

void CssHighlighter::highlightBlock(const QString &text)
{
    const int previous = previousBlockState();
    int flags = previous < 0 ? 0 : previous & FlagMask;
    int depth = previous < 0 ? 0 : previous >> DepthShift;

    // A block's text is never longer than an int holds: QTextDocument counts positions in int.
    auto setFormatRun = [this](qsizetype start, qsizetype length, const QTextCharFormat &format) {
        setFormat(int(start), int(length), format);
    };
    RunCollector runs;
    auto mark = [&](qsizetype from, qsizetype length, Kind kind) {
        runs.add(from, length, kind, setFormatRun);
    };

    const qsizetype n = text.size();
    bool escapedLineEnd = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();

        // The style block ends here, whatever was left open before.
        if (c == QLatin1Char('<') && isClosingStyleTag(text, i)) {
            flags = InTag;
            depth = 0;
            mark(i, 1, Kind::Markup);
            ++i;
            continue;
        }

        if (flags & InComment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                mark(i, 2, Kind::Comment);
                i += 2;
                flags &= ~InComment;
            } else {
                mark(i, 1, Kind::Comment);
                ++i;
            }
            continue;
        }

        if (flags & InString) {
            if (c == QLatin1Char('\\')) {
                if (i + 1 >= n)
                    escapedLineEnd = true;
                const qsizetype length = std::min<qsizetype>(2, n - i);
                mark(i, length, Kind::String);
                i += length;
                continue;
            }
            mark(i, 1, Kind::String);
            ++i;
            if (c == QLatin1Char((flags & InDoubleString) ? '"' : '\''))
                flags &= ~InString;
            continue;
        }

        if (flags & InTag) {
            mark(i, 1, Kind::Markup);
            ++i;
            if (c == QLatin1Char('>'))
                flags &= ~InTag;
            continue;
        }

        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            mark(i, 2, Kind::Comment);
            i += 2;
            flags |= InComment;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            mark(i, 1, Kind::String);
            ++i;
            flags |= c == QLatin1Char('"') ? InDoubleString : InSingleString;
            continue;
        }
        if (isSpace(c)) {
            ++i;
            continue;
        }

        if (flags & InBlock) {
            if (c == QLatin1Char('}'))
                flags &= ~(InBlock | InValue);
            else if (c == QLatin1Char(';'))
                flags &= ~InValue;
            else if (flags & InValue)
                mark(i, 1, Kind::Value);
            else if (c == QLatin1Char(':'))
                flags |= InValue;
            else
                mark(i, 1, Kind::Property);
            ++i;
            continue;
        }

        if (flags & InAtRule) {
            if (c == QLatin1Char(';')) {
                flags &= ~(InAtRule | AtRuleGroups);
            } else if (c == QLatin1Char('{')) {
                if (flags & AtRuleGroups)
                    depth = std::min<int>(depth + 1, MaxDepth);
                else
                    flags |= InBlock;
                flags &= ~(InAtRule | AtRuleGroups);
            } else if (c == QLatin1Char('}')) {
                // An at-rule cut short by the end of its group.
                flags &= ~(InAtRule | AtRuleGroups);
                if (depth > 0)
                    --depth;
            } else {
                mark(i, 1, Kind::Value);
            }
            ++i;
            continue;
        }

        // Between rules: markup, at-rules, selectors.
        if (c == QLatin1Char('<') && startsTag(text, i)) {
            if (startsWith(text, i, QLatin1String("<!--"))) {
                mark(i, 4, Kind::Markup);
                i += 4;
            } else {
                flags |= InTag;
                mark(i, 1, Kind::Markup);
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('-') && startsWith(text, i, QLatin1String("-->"))) {
            mark(i, 3, Kind::Markup);
            i += 3;
            continue;
        }
        if (c == QLatin1Char('@')) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(text.at(end)))
                ++end;
            mark(i, end - i, Kind::AtRule);
            flags |= InAtRule;
            if (groupsRules(QStringView(text).mid(i + 1, end - i - 1)))
                flags |= AtRuleGroups;
            i = end;
            continue;
        }
        if (c == QLatin1Char('{'))
            flags |= InBlock;
        else if (c == QLatin1Char('}')) {
            if (depth > 0)
                --depth;
        } else if (c != QLatin1Char(';'))
            mark(i, 1, Kind::Selector);
        ++i;
    }
    runs.flush(setFormatRun);

    // A string ends with its line unless the line break is escaped.
    if ((flags & InString) && !escapedLineEnd)
        flags &= ~InString;
    setCurrentBlockState(flags | (depth << DepthShift));
}

} // namespace corvanel
