#include "widgets/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

namespace corvanel {

// The editor widget itself; it reports double clicks and focus to its box, and wraps lines at a
// width of its own when it is given one.
class RichTextBox::Editor final : public QPlainTextEdit {
public:
    explicit Editor(QWidget *parent) : QPlainTextEdit(parent) { }

    std::function<void()> onDoubleClick;
    std::function<void()> onFocusIn;
    // Called before the user's keys, drops and pastes reach the text.
    std::function<void()> beforeEdit;
    // Called before the editor draws, with its first line shown and how many lines it shows at most.
    std::function<void(const QTextBlock &, int)> beforePaint;
    bool passUndoKeys = false; // Undo and Redo keys go to the window's actions
    int wrapWidth = 0; // 0: lines wrap at the viewport's width

    // Lines wrap where the viewport ends: a wrap width narrower than the box keeps a margin of the
    // text's background to the right of the viewport.
    void applyWrapWidth()
    {
        const int margin = viewportMargins().right();
        const int available = viewport()->width() + margin;
        const int wanted = wrapWidth > 0 ? std::max(0, available - wrapWidth) : 0;
        if (wanted != margin)
            setViewportMargins(0, 0, wanted, 0);
    }

protected:
    bool event(QEvent *event) override
    {
        // The text control claims the Undo and Redo keys for itself; when the document keeps the
        // history, they are left to the shortcuts of the window's Undo and Redo actions.
        if (passUndoKeys && event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->ignore();
                return false;
            }
        }
        return QPlainTextEdit::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A key may edit the text or move the caret anywhere in it: the whole text is there first.
        // A modifier alone does neither.
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta: break;
        default: callBeforeEdit(); break;
        }
        if (passUndoKeys && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        callBeforeEdit();
        QPlainTextEdit::inputMethodEvent(event);
    }
    void dropEvent(QDropEvent *event) override
    {
        callBeforeEdit();
        QPlainTextEdit::dropEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The middle button pastes the selection of the system.
        if (event->button() == Qt::MiddleButton)
            callBeforeEdit();
        QPlainTextEdit::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        if (onDoubleClick)
            onDoubleClick();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        if (onFocusIn)
            onFocusIn();
    }
    void paintEvent(QPaintEvent *event) override
    {
        if (beforePaint)
            beforePaint(firstVisibleBlock(),
                        viewport()->height() / std::max(1, fontMetrics().lineSpacing()) + 2);
        QPlainTextEdit::paintEvent(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        applyWrapWidth();
    }

private:
    void callBeforeEdit()
    {
        if (beforeEdit)
            beforeEdit();
    }
};

namespace {

// Turns every CR LF, lone CR and lone LF into one LF, the break the document reads. The text
// between breaks is copied in whole stretches.
QString withLfBreaks(const QString &text)
{
    qsizetype cr = text.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return text;
    QString out(text.size(), Qt::Uninitialized);
    const QChar *in = text.constData();
    QChar *to = out.data();
    const qsizetype size = text.size();
    qsizetype from = 0;
    qsizetype written = 0;
    while (cr >= 0) {
        const qsizetype stretch = cr - from;
        std::copy(in + from, in + cr, to + written);
        written += stretch;
        to[written++] = QLatin1Char('\n');
        from = cr + 1;
        if (from < size && in[from] == QLatin1Char('\n'))
            ++from;
        cr = text.indexOf(QLatin1Char('\r'), from);
    }
    std::copy(in + from, in + size, to + written);
    written += size - from;
    out.truncate(written);
    return out;
}

// The document's raw text holds a paragraph separator for every line break.
QString withCrLfBreaks(const QString &raw)
{
    qsizetype separator = raw.indexOf(QChar::ParagraphSeparator);
    if (separator < 0)
        return raw;
    const qsizetype breaks = raw.count(QChar::ParagraphSeparator);
    QString out(raw.size() + breaks, Qt::Uninitialized);
    const QChar *in = raw.constData();
    QChar *to = out.data();
    qsizetype from = 0;
    while (separator >= 0) {
        to = std::copy(in + from, in + separator, to);
        *to++ = QLatin1Char('\r');
        *to++ = QLatin1Char('\n');
        from = separator + 1;
        separator = raw.indexOf(QChar::ParagraphSeparator, from);
    }
    std::copy(in + from, in + raw.size(), to);
    return out;
}

// Appends the lines with CR LF line breaks for their LF breaks.
void appendWithCrLfBreaks(QString &out, QStringView lines)
{
    qsizetype from = 0;
    for (qsizetype lf = lines.indexOf(QLatin1Char('\n')); lf >= 0;
         lf = lines.indexOf(QLatin1Char('\n'), from)) {
        out += lines.mid(from, lf - from);
        out += QLatin1String("\r\n");
        from = lf + 1;
    }
    out += lines.mid(from);
}

// The characters other than LF that the document reads as a line break, made LF: the text that
// waits to go in then counts its lines by its LFs, and reads as the document will read it.
QString withLfOnly(QString lines)
{
    for (const char16_t other : { u'\u2029', u'\uFDD0', u'\uFDD1' }) {
        if (lines.contains(QChar(other)))
            lines.replace(QChar(other), QLatin1Char('\n'));
    }
    return lines;
}

// What goes into the document at once: more than a screen shows, however tall the screen and short
// its lines. A longer text follows in slices of a few milliseconds, pieces of FillPiece characters.
// Each slice costs the editor some work of its own (its scroll bar, a redraw), about 0.7 ms: slices
// of 8 ms keep that under a tenth and still leave most of every frame to drawing and scrolling.
constexpr qsizetype FirstPiece = 1 << 16;
constexpr qsizetype FillPiece = 1 << 14;
constexpr int FillSliceMilliseconds = 8;

// The first offset at or after from that starts a line of the text (LF breaks), or its end.
qsizetype lineStartFrom(const QString &lines, qsizetype from)
{
    if (from <= 0)
        return 0;
    if (from >= lines.size())
        return lines.size();
    if (lines.at(from - 1) == QLatin1Char('\n'))
        return from;
    const qsizetype lf = lines.indexOf(QLatin1Char('\n'), from);
    return lf < 0 ? lines.size() : lf + 1;
}

// Puts the characters [from, to) of the text in at the cursor, in pieces, without copying it first.
void insertPieces(QTextCursor &cursor, const QString &lines, qsizetype from, qsizetype to)
{
    constexpr qsizetype Piece = 1 << 16;
    for (qsizetype at = from; at < to; at += Piece)
        cursor.insertText(QString::fromRawData(lines.constData() + at, std::min(Piece, to - at)));
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Changes made by the box itself: they neither set modified() nor count as the user's.
class ProgrammaticChange {
public:
    explicit ProgrammaticChange(int &depth) : m_depth(depth) { ++m_depth; }
    ~ProgrammaticChange() { --m_depth; }
    ProgrammaticChange(const ProgrammaticChange &) = delete;
    ProgrammaticChange &operator=(const ProgrammaticChange &) = delete;

private:
    int &m_depth;
};

RichTextBox::RichTextBox(QWidget *parent) : QWidget(parent), m_editor(new Editor(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);

    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The margin a narrower wrap width leaves shows the text's background.
    m_editor->setBackgroundRole(QPalette::Base);
    m_editor->setAutoFillBackground(true);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editor->document()->setUndoRedoEnabled(m_ownUndo);
    m_editor->onDoubleClick = [this] { emit doubleClicked(); };
    m_editor->onFocusIn = [this] { emit focusEntered(); };
    m_editor->beforeEdit = [this] { finishFilling(); };
    m_editor->beforePaint = [this](const QTextBlock &first, int lines) { showColours(first, lines); };
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_editor->viewport()->mapToGlobal(pos)); });
    connect(m_editor->document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_typingColour.isValid() && m_editor->textCursor().position() != m_typingAt)
            m_typingColour = QColor();
    });
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &RichTextBox::fillSlice);
    applySelectionPalette();
}

RichTextBox::~RichTextBox()
{
    // A text still going in goes no further; the editor and its document go after this.
    m_fillTimer.stop();
    disconnect(m_editor->document(), nullptr, this, nullptr);
}

QPlainTextEdit *RichTextBox::editor() const
{
    if (filling())
        const_cast<RichTextBox *>(this)->finishFilling();
    return m_editor;
}

void RichTextBox::setOwnUndoHistory(bool own)
{
    m_ownUndo = own;
    m_editor->passUndoKeys = !own;
    // While the text goes in, the document keeps no history; it starts once the text is in.
    if (!filling())
        m_editor->document()->setUndoRedoEnabled(own);
}

void RichTextBox::onContentsChange(int from, int charsRemoved, int charsAdded)
{
    if (charsRemoved == 0 && charsAdded == 0)
        return;
    m_blockStarts.clear();
    if (m_appending) {
        // The rest of a text given to setText(): no change of text() at all.
        if (m_hasColours)
            addAppendedLines();
        return;
    }
    if (m_hasColours)
        moveColours(from, charsRemoved, charsAdded);
    if (m_programmatic > 0) {
        m_programmaticTextChange = true;
        return;
    }
    m_modified = true;
    emit textChanged();
    emit textChangedByUser();
    if (receivers(SIGNAL(textEditedByUser(qsizetype, qsizetype, QString))) > 0) {
        // The document's last paragraph separator is no character of text(); a change reported
        // up to the document's end may count it.
        const QTextDocument *doc = m_editor->document();
        const int last = doc->characterCount() - 1;
        const int added = std::max(0, std::min(charsAdded, last - from));
        QTextCursor cursor(m_editor->document());
        cursor.setPosition(from);
        cursor.setPosition(from + added, QTextCursor::KeepAnchor);
        const qsizetype position = qsizetype(from) + doc->findBlock(from).blockNumber();
        emit textEditedByUser(position, charsRemoved, withCrLfBreaks(cursor.selectedText()));
    }
}

const std::vector<int> &RichTextBox::blockStarts() const
{
    if (m_blockStarts.empty()) {
        const QTextDocument *doc = m_editor->document();
        m_blockStarts.reserve(static_cast<size_t>(doc->blockCount()));
        // Each line starts where the one before it ends: the document would work every position
        // out anew from its tree of lines.
        int position = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            m_blockStarts.push_back(position);
            position += block.length();
        }
    }
    return m_blockStarts;
}

qsizetype RichTextBox::filledLength() const
{
    const QTextDocument *doc = m_editor->document();
    // characterCount() includes the separator that ends the last line; each line break is one
    // character in the document and two in the text.
    return qsizetype(doc->characterCount()) - 1 + (doc->blockCount() - 1);
}

qsizetype RichTextBox::textLength() const
{
    const qsizetype filled = filledLength();
    if (!filling())
        return filled;
    if (m_pendingBreaks < 0)
        m_pendingBreaks = m_pending.count(QLatin1Char('\n'));
    const qsizetype breaksIn = m_editor->document()->blockCount() - 1;
    return filled + (m_pending.size() - m_fillAt) + (m_pendingBreaks - breaksIn);
}

bool RichTextBox::filling() const
{
    return !m_pending.isEmpty();
}

void RichTextBox::fillThrough(qsizetype offset) const
{
    if (filling() && offset >= filledLength())
        const_cast<RichTextBox *>(this)->finishFilling();
}

void RichTextBox::finishFilling()
{
    if (filling())
        appendPieces(m_pending.size(), -1);
}

void RichTextBox::fillSlice()
{
    if (filling())
        appendPieces(m_pending.size(), FillSliceMilliseconds);
    else
        m_fillTimer.stop();
}

void RichTextBox::appendPieces(qsizetype end, int milliseconds)
{
    QTextDocument *doc = m_editor->document();
    const qsizetype before = filledLength();
    // A caret or selection at the end of the text in stays there (as the start of the line that
    // goes in next) rather than move with the text put in after it.
    // (A cursor follows the document's changes: its positions are taken now.)
    const int anchor = m_editor->textCursor().anchor();
    const int position = m_editor->textCursor().position();
    const int docEnd = doc->characterCount() - 1;
    const bool keepCaret = position == docEnd || anchor == docEnd;
    const QColor typingColour = m_typingColour;
    const int typingAt = m_typingAt;
    QElapsedTimer clock;
    clock.start();
    {
        const QScopedValueRollback<bool> appending(m_appending, true);
        QTextCursor at(doc);
        at.movePosition(QTextCursor::End);
        // One edit: the document and its layout hear of it once.
        at.beginEditBlock();
        end = std::min(end, m_pending.size());
        while (m_fillAt < end) {
            const qsizetype to = std::min(m_fillAt + FillPiece, end);
            insertPieces(at, m_pending, m_fillAt, to);
            m_fillAt = to;
            if (milliseconds >= 0 && clock.elapsed() >= milliseconds)
                break;
        }
        // The text in ends with a whole line: the next piece starts a line of its own, and no line
        // is laid out again for each piece that lengthens it.
        const qsizetype lineEnd = lineStartFrom(m_pending, m_fillAt);
        insertPieces(at, m_pending, m_fillAt, lineEnd);
        m_fillAt = lineEnd;
        at.endEditBlock();
    }
    if (keepCaret) {
        QTextCursor kept(doc);
        kept.setPosition(anchor);
        kept.setPosition(position, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(kept);
        m_typingColour = typingColour;
        m_typingAt = typingAt;
    }
    applyLaterRuns(before, filledLength());
    if (m_fillAt >= m_pending.size()) {
        m_fillTimer.stop();
        m_pending = QString();
        m_fillAt = 0;
        m_pendingBreaks = -1;
        m_laterRuns.clear();
        doc->setUndoRedoEnabled(m_ownUndo);
    }
}

int RichTextBox::toDocument(qsizetype offset, bool towardLineEnd) const
{
    size_t line = std::numeric_limits<size_t>::max();
    return toDocumentFrom(offset, line, m_editor->document()->characterCount(), towardLineEnd);
}

int RichTextBox::toDocumentFrom(qsizetype offset, size_t &line, int characterCount, bool towardLineEnd) const
{
    const std::vector<int> &starts = blockStarts();
    // As textLength(), from the count given: the document works its count out anew on every call.
    offset = std::clamp<qsizetype>(offset, 0, qsizetype(characterCount) - 1 + qsizetype(starts.size()) - 1);
    if (line >= starts.size() || qsizetype(starts[line]) + qsizetype(line) > offset) {
        // Behind the line reached: found again by halving.
        size_t lo = 0;
        size_t hi = starts.size();
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (qsizetype(starts[mid]) + qsizetype(mid) <= offset)
                lo = mid;
            else
                hi = mid;
        }
        line = lo;
    }
    while (line + 1 < starts.size() && qsizetype(starts[line + 1]) + qsizetype(line + 1) <= offset)
        ++line;
    const qsizetype column = offset - (qsizetype(starts[line]) + qsizetype(line));
    const qsizetype lineLength = line + 1 < starts.size() ? qsizetype(starts[line + 1]) - starts[line] - 1
                                                          : qsizetype(characterCount) - 1 - starts[line];
    if (column > lineLength) // between the CR and the LF
        return towardLineEnd ? int(starts[line] + lineLength) : starts[line + 1];
    return int(starts[line] + column);
}

qsizetype RichTextBox::fromDocument(int position) const
{
    const std::vector<int> &starts = blockStarts();
    const auto line = std::upper_bound(starts.begin(), starts.end(), position) - starts.begin() - 1;
    return qsizetype(position) + std::max<qsizetype>(line, 0);
}

QString RichTextBox::text() const
{
    QString text = withCrLfBreaks(m_editor->document()->toRawText());
    if (filling()) {
        text.reserve(textLength());
        appendWithCrLfBreaks(text, QStringView(m_pending).mid(m_fillAt));
    }
    return text;
}

bool RichTextBox::keepsTextAsIs(const QString &text)
{
    const QChar *c = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        switch (c[i].unicode()) {
        case '\r':
            if (i + 1 >= size || c[i + 1] != QLatin1Char('\n'))
                return false;
            ++i;
            break;
        case '\n':
        case QChar::ParagraphSeparator:
        case 0xFDD0: // the marks a document uses for the start and end of a frame
        case 0xFDD1: return false;
        default: break;
        }
    }
    return true;
}

void RichTextBox::setText(const QString &text)
{
    {
        ProgrammaticChange change(m_programmatic);
        m_programmaticTextChange = false;
        dropColours();
        m_fillTimer.stop();
        m_pending = QString();
        m_fillAt = 0;
        m_pendingBreaks = -1;
        m_laterRuns.clear();
        // Straight into the document: the editor's own setter would then give the whole new text
        // the format of the old caret once more. The text goes in piece by piece, each piece
        // appended at the end, in one edit: the document and its layout hear of it once. Of a long
        // text only the start goes in now, the rest in slices (fillSlice).
        QTextDocument *doc = m_editor->document();
        doc->setUndoRedoEnabled(false);
        const QString lines = withLfOnly(withLfBreaks(text));
        doc->clear();
        const qsizetype first = lineStartFrom(lines, FirstPiece);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        insertPieces(cursor, lines, 0, first);
        cursor.endEditBlock();
        if (first < lines.size()) {
            m_pending = lines;
            m_fillAt = first;
            m_fillTimer.start();
        } else {
            doc->setUndoRedoEnabled(m_ownUndo);
        }
        m_editor->setTextCursor(QTextCursor(doc));
        m_blockStarts.clear();
    }
    if (m_programmaticTextChange)
        emit textChanged();
}

qsizetype RichTextBox::selStart() const
{
    return fromDocument(m_editor->textCursor().selectionStart());
}

qsizetype RichTextBox::selLength() const
{
    const QTextCursor cursor = m_editor->textCursor();
    return fromDocument(cursor.selectionEnd()) - fromDocument(cursor.selectionStart());
}

void RichTextBox::setSelStart(qsizetype offset)
{
    fillThrough(offset);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(toDocument(offset));
    m_editor->setTextCursor(cursor);
}

void RichTextBox::setSelLength(qsizetype length)
{
    setSelection(selStart(), length);
}

void RichTextBox::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype total = textLength();
    start = std::clamp<qsizetype>(start, 0, total);
    const qsizetype end = start + std::min(std::max<qsizetype>(length, 0), total - start);
    fillThrough(end);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(toDocument(start));
    cursor.setPosition(toDocument(end), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

QString RichTextBox::selText() const
{
    return withCrLfBreaks(m_editor->textCursor().selectedText());
}

void RichTextBox::setSelText(const QString &text)
{
    // An edit, which a box with its own history keeps as a step: the whole text is in first.
    finishFilling();
    {
        ProgrammaticChange change(m_programmatic);
        m_programmaticTextChange = false;
        QTextCursor cursor = m_editor->textCursor();
        cursor.insertText(withLfBreaks(text));
        m_editor->setTextCursor(cursor);
    }
    if (m_programmaticTextChange)
        emit textChanged();
}

void RichTextBox::setSelColor(const QColor &colour)
{
    const QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection()) {
        m_typingColour = colour;
        m_typingAt = cursor.position();
        return;
    }
    const qsizetype start = selStart();
    applyColourRuns({ { start, fromDocument(cursor.selectionEnd()) - start, colour } });
}

namespace {

using FormatRanges = QList<QTextLayout::FormatRange>;

const QTextCharFormat &formatFor(std::unordered_map<QRgb, QTextCharFormat> &formats, const QColor &colour)
{
    auto found = formats.find(colour.rgba());
    if (found == formats.end()) {
        QTextCharFormat format;
        format.setForeground(colour);
        found = formats.emplace(colour.rgba(), format).first;
    }
    return found->second;
}

// Puts a range of one format over the ranges of a line, which stay in order and apart. A range that
// starts at or after the end of the last one (as runs in order do) is added without a search.
void overlay(FormatRanges &ranges, int start, int length, const QTextCharFormat &format)
{
    const int end = start + length;
    if (ranges.isEmpty() || start >= ranges.constLast().start + ranges.constLast().length) {
        if (!ranges.isEmpty()) {
            QTextLayout::FormatRange &last = ranges.last();
            if (last.start + last.length == start && last.format == format) {
                last.length += length;
                return;
            }
        }
        ranges.append({ start, length, format });
        return;
    }
    FormatRanges out;
    out.reserve(ranges.size() + 2);
    bool placed = false;
    for (const QTextLayout::FormatRange &range : std::as_const(ranges)) {
        const int rangeEnd = range.start + range.length;
        if (rangeEnd <= start || range.start >= end) {
            if (!placed && range.start >= end) {
                out.append({ start, length, format });
                placed = true;
            }
            out.append(range);
            continue;
        }
        if (range.start < start)
            out.append({ range.start, start - range.start, range.format });
        if (!placed) {
            out.append({ start, length, format });
            placed = true;
        }
        if (rangeEnd > end)
            out.append({ end, rangeEnd - end, range.format });
    }
    if (!placed)
        out.append({ start, length, format });
    ranges = std::move(out);
}

// The ranges of a line that lie in [from, to), moved by shift.
void appendPart(FormatRanges &out, const FormatRanges &ranges, int from, int to, int shift)
{
    for (const QTextLayout::FormatRange &range : ranges) {
        const int start = std::max(range.start, from);
        const int end = std::min(range.start + range.length, to);
        if (end > start)
            out.append({ start + shift, end - start, range.format });
    }
}

// The format of the character at a column, or null when it has none.
const QTextCharFormat *formatAt(const FormatRanges &ranges, int column)
{
    for (const QTextLayout::FormatRange &range : ranges) {
        if (column >= range.start && column < range.start + range.length)
            return &range.format;
    }
    return nullptr;
}

} // namespace

void RichTextBox::startColours()
{
    if (m_hasColours)
        return;
    const QTextDocument *doc = m_editor->document();
    m_lines.clear();
    m_lines.reserve(size_t(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        m_lines.push_back({ FormatRanges(), block.length() - 1 });
    m_hasColours = true;
}

void RichTextBox::dropColours()
{
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_hasColours = false;
    m_typingColour = QColor();
}

void RichTextBox::moveColours(int from, int charsRemoved, int charsAdded)
{
    // The lines before and after the change tell how many lines it replaced; the characters it
    // removed are not needed.
    Q_UNUSED(charsRemoved);
    QTextDocument *doc = m_editor->document();
    const int blockCount = doc->blockCount();
    const int last = doc->characterCount() - 1;
    const int addedEnd = std::clamp(from + charsAdded, 0, last);
    const QTextBlock first = doc->findBlock(std::min(from, last));
    const QTextBlock lastNew = doc->findBlock(addedEnd);
    const int firstLine = first.blockNumber();
    const int newLines = lastNew.blockNumber() - firstLine + 1;
    const int oldLines = newLines - (blockCount - int(m_lines.size()));
    if (!first.isValid() || oldLines < 1 || size_t(firstLine + oldLines) > m_lines.size()) {
        // Not a change the lines can follow (it cannot happen with the changes a document
        // reports): the colours go rather than stand on the wrong characters.
        dropColours();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.layout()->clearFormats();
        doc->markContentsDirty(0, doc->characterCount());
        return;
    }
    const LineColours &oldFirst = m_lines[size_t(firstLine)];
    const LineColours &oldLast = m_lines[size_t(firstLine + oldLines - 1)];
    const int column = from - first.position();
    const int newEndColumn = addedEnd - lastNew.position();
    // What follows the change on its last line was there before it, at the end of the old line.
    const int tail = (lastNew.length() - 1) - newEndColumn;
    const int oldEndColumn = std::max(0, oldLast.length - tail);

    // The text put in takes the colour set for typing there, else that of the character before it,
    // else (at the start of a line) that of the character after it.
    QTextCharFormat typed;
    bool hasTyped = false;
    if (m_typingColour.isValid() && from == m_typingAt) {
        typed.setForeground(m_typingColour);
        hasTyped = true;
    } else if (const QTextCharFormat *format = column > 0 ? formatAt(oldFirst.ranges, column - 1)
                                                          : formatAt(oldLast.ranges, oldEndColumn)) {
        typed = *format;
        hasTyped = true;
    }

    std::vector<LineColours> lines;
    lines.resize(size_t(newLines));
    QTextBlock block = first;
    for (int k = 0; k < newLines; ++k, block = block.next()) {
        LineColours &line = lines[size_t(k)];
        line.length = block.length() - 1;
        const int insertedFrom = k == 0 ? column : 0;
        const int insertedTo = k == newLines - 1 ? newEndColumn : line.length;
        if (k == 0)
            appendPart(line.ranges, oldFirst.ranges, 0, column, 0);
        if (hasTyped && insertedTo > insertedFrom)
            overlay(line.ranges, insertedFrom, insertedTo - insertedFrom, typed);
        if (k == newLines - 1)
            appendPart(line.ranges, oldLast.ranges, oldEndColumn, std::numeric_limits<int>::max(),
                       newEndColumn - oldEndColumn);
        // Inside the document's report of this change: the layout hears of the new formats with it.
        block.layout()->setFormats(line.ranges);
        line.shown = true;
    }
    const auto at = m_lines.begin() + firstLine;
    if (oldLines == newLines) {
        std::move(lines.begin(), lines.end(), at);
    } else {
        const auto kept = m_lines.erase(at, at + oldLines);
        m_lines.insert(kept, std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
}

void RichTextBox::addAppendedLines()
{
    // The text in ended with a line break: its last line, empty, is where the new text starts.
    const QTextDocument *doc = m_editor->document();
    if (m_lines.empty() || m_lines.size() > size_t(doc->blockCount()))
        return;
    QTextBlock block = doc->findBlockByNumber(int(m_lines.size()) - 1);
    m_lines.back().length = block.length() - 1;
    m_lines.reserve(size_t(doc->blockCount()));
    for (block = block.next(); block.isValid(); block = block.next())
        m_lines.push_back({ FormatRanges(), block.length() - 1 });
}

void RichTextBox::applyColourRuns(const std::vector<ColourRun> &runs)
{
    if (runs.empty())
        return;
    if (filling()) {
        // The runs in order wait for the characters still to come; runs in any other order are
        // given the whole text at once.
        const bool inOrder = std::is_sorted(
            runs.begin(), runs.end(),
            [](const ColourRun &a, const ColourRun &b) { return a.start < b.start; });
        if (!inOrder) {
            finishFilling();
        } else {
            const qsizetype filled = filledLength();
            LaterRuns later;
            for (const ColourRun &run : runs) {
                if (run.length > 0 && run.start + run.length > filled)
                    later.runs.push_back(run);
            }
            if (!later.runs.empty())
                m_laterRuns.push_back(std::move(later));
        }
    }
    colourRuns(runs);
}

void RichTextBox::applyLaterRuns(qsizetype from, qsizetype to)
{
    for (LaterRuns &later : m_laterRuns) {
        // The runs of one call, in their order: those carried from the slices before come first.
        std::vector<ColourRun> now;
        std::vector<ColourRun> carried;
        const auto take = [&](const ColourRun &run) {
            const qsizetype start = std::max(run.start, from);
            const qsizetype end = run.start + run.length;
            if (std::min(end, to) > start)
                now.push_back({ start, std::min(end, to) - start, run.colour });
            if (end > to)
                carried.push_back({ to, end - to, run.colour });
        };
        for (const ColourRun &run : later.carried)
            take(run);
        for (; later.next < later.runs.size() && later.runs[later.next].start < to; ++later.next)
            take(later.runs[later.next]);
        later.carried = std::move(carried);
        colourRuns(now);
    }
    m_laterRuns.erase(std::remove_if(m_laterRuns.begin(), m_laterRuns.end(),
                                     [](const LaterRuns &later) {
                                         return later.next >= later.runs.size() && later.carried.empty();
                                     }),
                      m_laterRuns.end());
}

void RichTextBox::colourRuns(const std::vector<ColourRun> &runs)
{
    if (runs.empty())
        return;
    QTextDocument *doc = m_editor->document();
    const qsizetype length = filledLength();
    const int characterCount = doc->characterCount();
    std::unordered_map<QRgb, QTextCharFormat> formats;

    // Runs in order are mapped and spread over their lines in one walk; a run behind the last one
    // finds its line again by halving.
    size_t line = 0;
    QTextBlock block;
    int blockNumber = -1;
    // The block's position and length, which the document works out anew on every call.
    int blockStart = 0;
    int blockLength = 0;
    bool changed = false;
    for (const ColourRun &run : runs) {
        const qsizetype start = std::max<qsizetype>(run.start, 0);
        const qsizetype end = std::min(run.start + run.length, length);
        if (run.length <= 0 || start >= end)
            continue;
        startColours();
        const int docStart = toDocumentFrom(start, line, characterCount);
        const int docEnd = toDocumentFrom(end, line, characterCount);
        if (!block.isValid() || docStart < blockStart || docStart >= blockStart + blockLength) {
            block = doc->findBlock(docStart);
            blockNumber = block.blockNumber();
            blockStart = block.position();
            blockLength = block.length();
        }
        const QTextCharFormat &format = formatFor(formats, run.colour);
        while (block.isValid() && blockStart < docEnd) {
            const int from = std::max(docStart, blockStart) - blockStart;
            const int to = std::min(docEnd, blockStart + blockLength - 1) - blockStart;
            if (to > from) {
                // The line's layout takes its new formats when the line is shown.
                LineColours &colours = m_lines[size_t(blockNumber)];
                overlay(colours.ranges, from, to - from, format);
                colours.shown = false;
                changed = true;
            }
            if (blockStart + blockLength > docEnd)
                break;
            block = block.next();
            ++blockNumber;
            blockStart += blockLength;
            blockLength = block.isValid() ? block.length() : 0;
        }
    }
    if (changed)
        m_editor->viewport()->update();
}

void RichTextBox::showColours(const QTextBlock &first, int lines)
{
    if (!m_hasColours)
        return;
    QTextDocument *doc = m_editor->document();
    int from = -1;
    int to = -1;
    QTextBlock block = first;
    for (int n = block.blockNumber(); block.isValid() && lines > 0; block = block.next(), ++n, --lines) {
        LineColours &line = m_lines[size_t(n)];
        if (line.shown)
            continue;
        block.layout()->setFormats(line.ranges);
        line.shown = true;
        if (from < 0)
            from = block.position();
        to = block.position() + block.length();
    }
    // The layout lays those lines out again, with their colours, as they are drawn.
    if (from >= 0)
        doc->markContentsDirty(from, to - from);
}

QColor RichTextBox::colourAt(qsizetype offset) const
{
    fillThrough(offset);
    const QTextDocument *doc = m_editor->document();
    const int position = toDocument(offset);
    const QTextBlock block = doc->findBlock(position);
    const int column = position - block.position();
    if (m_hasColours && size_t(block.blockNumber()) < m_lines.size()) {
        if (const QTextCharFormat *format = formatAt(m_lines[size_t(block.blockNumber())].ranges, column);
            format && format->hasProperty(QTextFormat::ForegroundBrush))
            return format->foreground().color();
        return m_editor->palette().color(QPalette::Text);
    }
    if (const QTextLayout *layout = block.layout()) {
        const FormatRanges ranges = layout->formats();
        if (const QTextCharFormat *format = formatAt(ranges, column);
            format && format->hasProperty(QTextFormat::ForegroundBrush))
            return format->foreground().color();
    }
    return m_editor->palette().color(QPalette::Text);
}

qsizetype RichTextBox::lineFromChar(qsizetype offset) const
{
    fillThrough(offset);
    const QTextDocument *doc = m_editor->document();
    const int position = toDocument(offset, true);
    const QTextBlock target = doc->findBlock(position);
    // The editor lays out only the lines it shows: the lines above the target are laid out here, so
    // that their wrapped pieces are known.
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    qsizetype line = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && block != target; block = block.next()) {
        layout->blockBoundingRect(block);
        line += std::max(block.layout()->lineCount(), 1);
    }
    layout->blockBoundingRect(target);
    if (const QTextLayout *targetLayout = target.layout(); targetLayout && targetLayout->lineCount() > 0) {
        const QTextLine inBlock = targetLayout->lineForTextPosition(position - target.position());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
        else
            line += targetLayout->lineCount() - 1;
    }
    return line;
}

void RichTextBox::setRightMargin(int pixels)
{
    m_rightMargin = std::max(pixels, 0);
    m_editor->wrapWidth = m_rightMargin;
    m_editor->applyWrapWidth();
}

int RichTextBox::rightMargin() const
{
    return m_rightMargin;
}

qsizetype RichTextBox::find(const QString &sought, qsizetype start, bool wholeWord, bool matchCase)
{
    if (sought.isEmpty())
        return -1;
    const QString all = text();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype from = std::clamp<qsizetype>(start, 0, all.size());
    while (true) {
        const qsizetype at = all.indexOf(sought, from, cs);
        if (at < 0)
            return -1;
        const qsizetype end = at + sought.size();
        const bool whole = (at == 0 || !isWordChar(all.at(at - 1)))
            && (end == all.size() || !isWordChar(all.at(end)));
        if (!wholeWord || whole) {
            setSelection(at, sought.size());
            return at;
        }
        from = at + 1;
    }
}

bool RichTextBox::modified() const
{
    return m_modified;
}

void RichTextBox::setModified(bool modified)
{
    m_modified = modified;
}

bool RichTextBox::hideSelection() const
{
    return m_hideSelection;
}

void RichTextBox::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    applySelectionPalette();
}

void RichTextBox::applySelectionPalette()
{
    QPalette palette = m_editor->palette();
    if (m_hideSelection) {
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Inactive, QPalette::Base));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Inactive, QPalette::Text));
    } else {
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Active, QPalette::Highlight));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Active, QPalette::HighlightedText));
    }
    m_editor->setPalette(palette);
}

bool RichTextBox::isReadOnly() const
{
    return m_editor->isReadOnly();
}

void RichTextBox::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
}

} // namespace corvanel
