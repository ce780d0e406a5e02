#include "widgets/CssHighlighter.h"

#include "core/AsciiSearch.h"
#include "css/CssScanner.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QPlainTextEdit>
#include <QStringView>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>

namespace corvanel {

namespace {

// The state a line ends in, kept as the block state of the line: where the scanner stands (inside a
// comment or string) in the lowest bits, the highlighter's own flags above them, and the number of
// open grouping blocks (@media ...) above those.
enum : int {
    InTag = 1 << 2,
    InAtRule = 1 << 3, // the prelude of an at-rule, up to its ";" or "{"
    AtRuleGroups = 1 << 4, // that at-rule's block holds rules, not declarations
    InBlock = 1 << 5, // a declaration block
    InValue = 1 << 6, // a property's value inside a declaration block
    FlagMask = 0xFF & ~CssScanner::StateMask,
    DepthShift = 8,
    MaxDepth = 0xFFFF,
};
static_assert(CssScanner::StateMask < InTag, "the scanner's state lies below the highlighter's flags");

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

bool startsWith(const QString &text, qsizetype at, QLatin1String what)
{
    return QStringView(text).mid(at).startsWith(what);
}

// The next "</style", as a whole tag name in any letter case, at or after from; -1 when there is none.
qsizetype nextClosingStyleTag(const QString &text, qsizetype from)
{
    const QLatin1String mark("</style");
    for (qsizetype at = IndexOfFirst<u'<'>(text, from); at >= 0; at = IndexOfFirst<u'<'>(text, at + 1)) {
        if (!QStringView(text).mid(at).startsWith(mark, Qt::CaseInsensitive))
            continue;
        const qsizetype after = at + mark.size();
        if (after >= text.size() || !isNameChar(text.at(after)))
            return at;
    }
    return -1;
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

namespace {

// The characters coloured at once after a change, before the rest is left for later (or for when
// the box shows it): about a millisecond of work.
constexpr int ColourAtOnce = 1 << 15;
// The time one slice of colouring in the background takes at most, in milliseconds.
constexpr int SliceMilliseconds = 4;

} // namespace

CssHighlighter::CssHighlighter(QTextDocument *document)
    : QObject(document), m_document(document), m_blockCount(document->blockCount())
{
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &CssHighlighter::colourSlice);
    connect(document, &QTextDocument::contentsChange, this, &CssHighlighter::onContentsChange);
    recolourAll();
}

CssHighlighter::CssHighlighter(QPlainTextEdit *view) : CssHighlighter(view->document())
{
    m_view = view;
    view->viewport()->installEventFilter(this);
}

void CssHighlighter::recolourAll()
{
    m_coloured = 0;
    m_blockCount = m_document->blockCount();
    // The first lines at once, the rest in the background.
    int characters = 0;
    int through = -1;
    for (QTextBlock block = m_document->begin(); block.isValid() && characters < ColourAtOnce;
         block = block.next()) {
        characters += block.length();
        through = block.blockNumber();
    }
    colourThrough(through);
    if (!allColoured())
        m_slices.start();
}

void CssHighlighter::colourAll()
{
    colourThrough(m_blockCount - 1);
}

bool CssHighlighter::allColoured() const
{
    return m_coloured >= m_blockCount;
}

bool CssHighlighter::colourLine(QTextBlock block)
{
    const QTextBlock previous = block.previous();
    m_previousState = previous.isValid() ? previous.userState() : -1;
    m_currentState = -1;
    m_formats.clear();
    highlightBlock(block.text());
    QTextLayout *layout = block.layout();
    if (layout->formats() != m_formats)
        layout->setFormats(m_formats);
    const int before = block.userState();
    block.setUserState(m_currentState);
    return before != m_currentState;
}

void CssHighlighter::setFormat(int start, int count, const QTextCharFormat &format)
{
    m_formats.append({ start, count, format });
}

void CssHighlighter::formatsChanged(int from, int to)
{
    // Inside the document's report of a change this only widens the range its layout is told of.
    if (to > from)
        m_document->markContentsDirty(from, to - from);
}

void CssHighlighter::colourThrough(int blockNumber)
{
    blockNumber = std::min(blockNumber, m_blockCount - 1);
    if (m_coloured > blockNumber)
        return;
    QTextBlock block = m_document->findBlockByNumber(m_coloured);
    const int from = block.position();
    int to = from;
    for (; block.isValid() && m_coloured <= blockNumber; block = block.next(), ++m_coloured) {
        colourLine(block);
        to = block.position() + block.length();
    }
    formatsChanged(from, to);
}

void CssHighlighter::colourSlice()
{
    if (allColoured())
        return;
    QElapsedTimer clock;
    clock.start();
    QTextBlock block = m_document->findBlockByNumber(m_coloured);
    const int from = block.position();
    int to = from;
    int lines = 0;
    while (block.isValid() && m_coloured < m_blockCount) {
        colourLine(block);
        to = block.position() + block.length();
        block = block.next();
        ++m_coloured;
        if (++lines % 64 == 0 && clock.elapsed() >= SliceMilliseconds)
            break;
    }
    formatsChanged(from, to);
    if (!allColoured())
        m_slices.start();
}

void CssHighlighter::onContentsChange(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    const int blockCount = m_document->blockCount();
    const int grown = blockCount - m_blockCount;
    m_blockCount = blockCount;
    const int last = m_document->characterCount() - 1;
    const QTextBlock first = m_document->findBlock(std::clamp(from, 0, last));
    const int firstLine = first.blockNumber();
    if (firstLine >= m_coloured) {
        // The change lies in the lines still to be coloured.
        m_coloured = std::min(m_coloured, m_blockCount);
        if (!allColoured())
            m_slices.start();
        return;
    }
    const int lastLine = m_document->findBlock(std::clamp(from + charsAdded, 0, last)).blockNumber();
    // The coloured lines after the change stay right as long as the state they start in does.
    const int oldLastLine = lastLine - grown;
    const int stillColoured = oldLastLine < m_coloured ? m_coloured + grown : lastLine + 1;

    QTextBlock block = first;
    int line = firstLine;
    int characters = 0; // coloured so far
    bool stateChanged = false;
    bool stopped = false;
    while (block.isValid() && line < stillColoured && (line <= lastLine || stateChanged)) {
        stateChanged = colourLine(block);
        characters += block.length();
        block = block.next();
        ++line;
        if (characters > ColourAtOnce && (line <= lastLine || stateChanged)) {
            stopped = true; // the rest in the background, or when the box shows it
            break;
        }
    }
    m_coloured = stopped ? line : stillColoured;
    formatsChanged(first.position(), block.isValid() ? block.position() : last + 1);
    if (!allColoured())
        m_slices.start();
}

bool CssHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_view && watched == m_view->viewport() && !allColoured()) {
        // The lines down to the bottom of the view are coloured before they are drawn.
        const QTextBlock bottom = m_view->cursorForPosition(QPoint(0, m_view->viewport()->height())).block();
        if (bottom.isValid())
            colourThrough(bottom.blockNumber() + 1);
    }
    return QObject::eventFilter(watched, event);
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
    auto lexical = CssScanner::State(previous < 0 ? 0 : previous & CssScanner::StateMask);
    int flags = previous < 0 ? 0 : previous & FlagMask;
    int depth = previous < 0 ? 0 : previous >> DepthShift;

    // A line's text is never longer than an int holds: QTextDocument counts positions in int.
    auto setFormatRun = [this](qsizetype start, qsizetype length, const QTextCharFormat &format) {
        setFormat(int(start), int(length), format);
    };
    RunCollector runs;
    auto mark = [&](qsizetype from, qsizetype length, Kind kind) {
        runs.add(from, length, kind, setFormatRun);
    };
    // The kind of a character that belongs to a name or value where it stands.
    auto wordKind = [&flags] {
        if (flags & InBlock)
            return (flags & InValue) ? Kind::Value : Kind::Property;
        return (flags & InAtRule) ? Kind::Value : Kind::Selector;
    };

    // Colours the text between the scanner's comments, strings and escapes, from i up to end. Stops
    // early after the "<" of a tag, which then runs to its ">" whatever stands in it.
    auto colourPlain = [&](qsizetype i, qsizetype end) {
        while (i < end) {
            const QChar c = text.at(i);
            if (isSpace(c)) {
                ++i;
                continue;
            }
            if (flags & InBlock) {
                if (c == QLatin1Char('}'))
                    flags &= ~(InBlock | InValue);
                else if (c == QLatin1Char(';'))
                    flags &= ~InValue;
                else if (!(flags & InValue) && c == QLatin1Char(':'))
                    flags |= InValue;
                else
                    mark(i, 1, wordKind());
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
                    continue;
                }
                flags |= InTag;
                mark(i, 1, Kind::Markup);
                return i + 1;
            }
            if (c == QLatin1Char('-') && startsWith(text, i, QLatin1String("-->"))) {
                mark(i, 3, Kind::Markup);
                i += 3;
                continue;
            }
            if (c == QLatin1Char('@')) {
                qsizetype nameEnd = i + 1;
                while (nameEnd < end && isNameChar(text.at(nameEnd)))
                    ++nameEnd;
                mark(i, nameEnd - i, Kind::AtRule);
                flags |= InAtRule;
                if (groupsRules(QStringView(text).mid(i + 1, nameEnd - i - 1)))
                    flags |= AtRuleGroups;
                i = nameEnd;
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
        return i;
    };

    // The line in pieces that end at a closing STYLE tag: the style block ends there, whatever was
    // left open before it, and what follows starts afresh.
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype close = nextClosingStyleTag(text, from);
        const qsizetype pieceEnd = close < 0 ? n : close;
        CssScanner scanner(QStringView(text).left(pieceEnd), from, lexical);
        qsizetype i = from;
        while (i < pieceEnd) {
            if (flags & InTag) {
                const qsizetype gt = IndexOfFirst<u'>'>(QStringView(text).left(pieceEnd), i);
                const qsizetype tagEnd = gt < 0 ? pieceEnd : gt + 1;
                mark(i, tagEnd - i, Kind::Markup);
                if (gt >= 0)
                    flags &= ~InTag;
                i = tagEnd;
                scanner.seek(i);
                continue;
            }
            // Braces, brackets and semicolons are the highlighter's to read; the scanner finds only
            // the comments, strings and escapes.
            const CssScanner::Token token = scanner.next<0>();
            const qsizetype plainEnd = token == CssScanner::Token::End ? pieceEnd : scanner.start();
            i = colourPlain(i, plainEnd);
            if (flags & InTag)
                continue;
            if (token == CssScanner::Token::Comment)
                mark(scanner.start(), scanner.end() - scanner.start(), Kind::Comment);
            else if (token == CssScanner::Token::String)
                mark(scanner.start(), scanner.end() - scanner.start(), Kind::String);
            else if (token == CssScanner::Token::Escape)
                mark(scanner.start(), scanner.end() - scanner.start(), wordKind());
            i = scanner.end();
        }
        lexical = (flags & InTag) ? CssScanner::Normal : scanner.stateAfterLineBreak();
        if (close < 0)
            break;
        flags = InTag;
        depth = 0;
        lexical = CssScanner::Normal;
        mark(close, 1, Kind::Markup);
        from = close + 1;
    }
    runs.flush(setFormatRun);
    setCurrentBlockState(lexical | flags | (depth << DepthShift));
}

} // namespace corvanel
