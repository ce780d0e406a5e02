#include "widgets/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

namespace corvanel {

// The editor widget itself; it reports double clicks and focus to its box.
class RichTextBox::Editor final : public QTextEdit {
public:
    explicit Editor(QWidget *parent) : QTextEdit(parent) { }

    std::function<void()> onDoubleClick;
    std::function<void()> onFocusIn;
    bool passUndoKeys = false; // Undo and Redo keys go to the window's actions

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
        return QTextEdit::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (passUndoKeys && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
            event->ignore();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QTextEdit::mouseDoubleClickEvent(event);
        if (onDoubleClick)
            onDoubleClick();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QTextEdit::focusInEvent(event);
        if (onFocusIn)
            onFocusIn();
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

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Changes made by the box itself: they neither set modified() nor count as the user's.
class ProgrammaticChange {
public:
    ProgrammaticChange(int &depth, bool &formatOnly, bool formats)
        : m_depth(depth), m_formatOnly(formatOnly), m_previousFormatOnly(formatOnly)
    {
        ++m_depth;
        m_formatOnly = formats;
    }
    ~ProgrammaticChange()
    {
        --m_depth;
        m_formatOnly = m_previousFormatOnly;
    }
    ProgrammaticChange(const ProgrammaticChange &) = delete;
    ProgrammaticChange &operator=(const ProgrammaticChange &) = delete;

private:
    int &m_depth;
    bool &m_formatOnly;
    bool m_previousFormatOnly;
};

RichTextBox::RichTextBox(QWidget *parent) : QWidget(parent), m_editor(new Editor(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);

    m_editor->setAcceptRichText(false);
    m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editor->document()->setUndoRedoEnabled(m_ownUndo);
    m_editor->onDoubleClick = [this] { emit doubleClicked(); };
    m_editor->onFocusIn = [this] { emit focusEntered(); };
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_editor->viewport()->mapToGlobal(pos)); });
    connect(m_editor->document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    applySelectionPalette();
}

RichTextBox::~RichTextBox() = default;

QTextEdit *RichTextBox::editor() const
{
    return m_editor;
}

void RichTextBox::setOwnUndoHistory(bool own)
{
    m_ownUndo = own;
    m_editor->passUndoKeys = !own;
    m_editor->document()->setUndoRedoEnabled(own);
}

void RichTextBox::onContentsChange(int from, int charsRemoved, int charsAdded)
{
    if (m_formatOnly || (charsRemoved == 0 && charsAdded == 0))
        return;
    m_blockStarts.clear();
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
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            m_blockStarts.push_back(block.position());
    }
    return m_blockStarts;
}

qsizetype RichTextBox::textLength() const
{
    const QTextDocument *doc = m_editor->document();
    // characterCount() includes the separator that ends the last line; each line break is one
    // character in the document and two in the text.
    return qsizetype(doc->characterCount()) - 1 + (doc->blockCount() - 1);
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
    return withCrLfBreaks(m_editor->document()->toRawText());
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
        ProgrammaticChange change(m_programmatic, m_formatOnly, false);
        m_programmaticTextChange = false;
        // Straight into the document: the editor's own setter would then give the whole new text
        // the format of the old caret once more, which costs as much again on a long text and
        // carries an old colour over into text that is to have none.
        QTextDocument *doc = m_editor->document();
        doc->setUndoRedoEnabled(false);
        doc->setPlainText(withLfBreaks(text));
        doc->setUndoRedoEnabled(m_ownUndo);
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
    start = std::clamp<qsizetype>(start, 0, textLength());
    length = std::max<qsizetype>(length, 0);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(toDocument(start));
    cursor.setPosition(toDocument(start + std::min(length, textLength() - start)), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

QString RichTextBox::selText() const
{
    return withCrLfBreaks(m_editor->textCursor().selectedText());
}

void RichTextBox::setSelText(const QString &text)
{
    {
        ProgrammaticChange change(m_programmatic, m_formatOnly, false);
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
    QTextDocument *doc = m_editor->document();
    ProgrammaticChange change(m_programmatic, m_formatOnly, true);
    // Colours are no edit of the user's: they stay out of the undo history.
    doc->setUndoRedoEnabled(false);
    m_editor->setTextColor(colour);
    doc->setUndoRedoEnabled(m_ownUndo);
}

namespace {

QTextCharFormat &formatFor(std::unordered_map<QRgb, QTextCharFormat> &formats, const QColor &colour)
{
    auto found = formats.find(colour.rgba());
    if (found == formats.end()) {
        QTextCharFormat format;
        format.setForeground(colour);
        found = formats.emplace(colour.rgba(), format).first;
    }
    return found->second;
}

} // namespace

void RichTextBox::applyColourRuns(const std::vector<ColourRun> &runs)
{
    if (runs.empty())
        return;
    QTextDocument *doc = m_editor->document();
    ProgrammaticChange change(m_programmatic, m_formatOnly, true);
    doc->setUndoRedoEnabled(false);
    const qsizetype length = textLength();
    std::unordered_map<QRgb, QTextCharFormat> formats;

    // The runs in document positions, clipped to the text. Runs in order are mapped in one walk
    // over the lines.
    struct Span {
        int start;
        int end;
        QColor colour;
    };
    std::vector<Span> spans;
    spans.reserve(runs.size());
    bool contiguous = true;
    size_t line = 0;
    const int characterCount = doc->characterCount();
    qsizetype previousEnd = -1;
    for (const ColourRun &run : runs) {
        const qsizetype start = std::max<qsizetype>(run.start, 0);
        const qsizetype end = std::min(run.start + run.length, length);
        if (run.length <= 0 || start >= end)
            continue;
        if (previousEnd >= 0 && start != previousEnd)
            contiguous = false;
        previousEnd = end;
        const int docStart = toDocumentFrom(start, line, characterCount);
        const int docEnd = toDocumentFrom(end, line, characterCount);
        // A run that goes on where the last one of its colour ended lengthens it.
        if (!spans.empty() && spans.back().end == docStart && spans.back().colour == run.colour)
            spans.back().end = docEnd;
        else
            spans.push_back({ docStart, docEnd, run.colour });
    }
    if (spans.empty()) {
        doc->setUndoRedoEnabled(m_ownUndo);
        return;
    }

    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (contiguous && spans.size() > 1) {
        // Runs that follow each other cover one stretch of text: it is taken out and written again
        // run by run, each in its colour. Formatting the runs in place would split the document's
        // fragments one by one, which costs more the longer the text is; writing at the end of
        // what was written costs the same for every run.
        const QTextCursor kept = m_editor->textCursor();
        const int anchor = kept.anchor();
        const int position = kept.position();
        const int horizontal = m_editor->horizontalScrollBar()->value();
        const int vertical = m_editor->verticalScrollBar()->value();
        cursor.setPosition(spans.front().start);
        cursor.setPosition(spans.back().end, QTextCursor::KeepAnchor);
        const QString stretch = cursor.selectedText(); // line breaks as paragraph separators
        if (spans.front().start == 0 && spans.back().end == doc->characterCount() - 1) {
            // The whole text: a cleared document is refilled from fresh storage, as setText() does.
            cursor.endEditBlock();
            doc->clear();
            cursor = QTextCursor(doc);
            cursor.beginEditBlock();
        } else {
            cursor.removeSelectedText();
        }
        const int base = spans.front().start;
        for (const Span &span : spans) {
            // The run's characters are read in place, not copied.
            cursor.insertText(
                QString::fromRawData(stretch.constData() + (span.start - base), span.end - span.start),
                formatFor(formats, span.colour));
        }
        QTextCursor restored(doc);
        restored.setPosition(anchor);
        restored.setPosition(position, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(restored);
        cursor.endEditBlock();
        m_editor->horizontalScrollBar()->setValue(horizontal);
        m_editor->verticalScrollBar()->setValue(vertical);
    } else {
        for (const Span &span : spans) {
            cursor.setPosition(span.start);
            cursor.setPosition(span.end, QTextCursor::KeepAnchor);
            // The text is plain: a colour is the only property its characters carry, so the run's
            // format replaces theirs outright, which spares merging formats fragment by fragment.
            cursor.setCharFormat(formatFor(formats, span.colour));
        }
        cursor.endEditBlock();
    }
    doc->setUndoRedoEnabled(m_ownUndo);
}

QColor RichTextBox::colourAt(qsizetype offset) const
{
    const QTextDocument *doc = m_editor->document();
    const int position = toDocument(offset);
    const QTextBlock block = doc->findBlock(position);
    QTextCharFormat format = block.charFormat(); // the format of the block's separator
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length()) {
            format = fragment.charFormat();
            break;
        }
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        return format.foreground().color();
    return m_editor->palette().color(QPalette::Text);
}

qsizetype RichTextBox::lineFromChar(qsizetype offset) const
{
    const QTextDocument *doc = m_editor->document();
    const int position = toDocument(offset, true);
    const QTextBlock target = doc->findBlock(position);
    // Lays the document out up to the target line, so that the wrapped pieces are known.
    doc->documentLayout()->blockBoundingRect(target);
    qsizetype line = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && block != target; block = block.next())
        line += std::max(block.layout() ? block.layout()->lineCount() : 0, 1);
    if (const QTextLayout *layout = target.layout(); layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(position - target.position());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
        else
            line += layout->lineCount() - 1;
    }
    return line;
}

void RichTextBox::setRightMargin(int pixels)
{
    m_rightMargin = std::max(pixels, 0);
    if (m_rightMargin == 0) {
        m_editor->setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
        m_editor->setLineWrapColumnOrWidth(m_rightMargin);
    }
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
