#include "document/HtmlDocument.h"

#include "core/TextFile.h"
#include "html/HtmlHeadText.h"
#include "html/HtmlHeaderModel.h"

#include <optional>

namespace corvanel {

namespace {

const QLatin1String CrLf("\r\n");

// A page whose line breaks are all a bare LF is written back that way.
bool HasLfOnlyBreaks(const QString &text)
{
    return text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

bool IsOtherLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

} // namespace

QString PageTextWithCrLfBreaks(const QString &text)
{
    const qsizetype size = text.size();
    const QChar *in = text.constData();
    qsizetype i = 0;
    // Most pages need no change: find the first break that is not a CR LF.
    for (; i < size; ++i) {
        if (in[i] == QLatin1Char('\r')) {
            if (i + 1 < size && in[i + 1] == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            break;
        }
        if (IsOtherLineBreak(in[i]))
            break;
    }
    if (i == size)
        return text;
    QString out;
    out.reserve(size + size / 16 + 2);
    out.append(in, i);
    for (; i < size; ++i) {
        const QChar c = in[i];
        if (c == QLatin1Char('\r')) {
            out.append(CrLf);
            if (i + 1 < size && in[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (IsOtherLineBreak(c)) {
            out.append(CrLf);
        } else {
            out.append(c);
        }
    }
    return out;
}

HtmlDocument::HtmlDocument(StyleSheetLoader loader, QObject *parent)
    : Document(parent), m_loader(loader), m_styles(std::move(loader))
{
}

HtmlDocument::~HtmlDocument()
{
    // Clearing the history on the way out changes its clean state; no view hears of it any more.
    blockSignals(true);
}

IoError HtmlDocument::load(const QString &path)
{
    TextFileContents contents;
    const IoError error = ReadTextFile(path, contents);
    if (error)
        return error;
    m_lfOnly = HasLfOnlyBreaks(contents.text);
    setEncoding(contents.encoding);
    resetText(contents.text);
    setFileName(path);
    setClean();
    setDiskStamp(path, contents.stamp);
    return {};
}

IoError HtmlDocument::reloadFromDisk()
{
    TextFileContents contents;
    if (IoError error = ReadTextFile(fileName(), contents))
        return error;
    struct Page {
        QString text;
        TextEncoding encoding;
        bool lfOnly;
    };
    const Page before { m_text, encoding(), m_lfOnly };
    const Page after { PageTextWithCrLfBreaks(contents.text), contents.encoding,
                       HasLfOnlyBreaks(contents.text) };
    const auto show = [this](const Page &page) {
        m_text = page.text;
        setEncoding(page.encoding);
        m_lfOnly = page.lfOnly;
        emit textReset();
    };
    show(after);
    pushReloadStep([show, before] { show(before); }, [show, after] { show(after); }, contents.stamp);
    return {};
}

QString HtmlDocument::textToWrite() const
{
    QString text = m_text;
    if (m_lfOnly) {
        text.replace(CrLf, QStringLiteral("\n"));
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    } else if (!text.endsWith(CrLf)) {
        text += CrLf;
    }
    return text;
}

IoError HtmlDocument::save(const QString &path, const SaveQuestions &ask)
{
    // Written as UTF-8 after all: the page may say so before it is written.
    const auto utf8Text = [this, &ask] {
        if (ask.updateCharset) {
            const HtmlHeadText head(m_text);
            const QString declared = head.declaredCharset();
            const QString utf8 = QStringLiteral("utf-8");
            if (declared.compare(utf8, Qt::CaseInsensitive) != 0
                && declared.compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0
                && ask.updateCharset(declared)) {
                if (const std::optional<TextReplacement> r = head.charsetChange(utf8))
                    pushCommand(tr("Change page charset"),
                                { r->start, m_text.mid(r->start, r->length), r->text });
            }
        }
        return textToWrite();
    };
    const IoError error = writeFile(path, textToWrite(), ask, utf8Text);
    if (error)
        return error;
    setFileName(path);
    setClean();
    return {};
}

void HtmlDocument::resetText(const QString &text)
{
    // The steps of the history speak of the old text.
    const bool modified = isModified();
    undoStack().clear();
    if (modified)
        setModifiedWithoutHistory();
    m_text = PageTextWithCrLfBreaks(text);
    emit textReset();
}

void HtmlDocument::apply(const TextChange &change)
{
    change.applyTo(m_text);
    emit textChanged(change);
}

void HtmlDocument::typed(const TextChange &change)
{
    apply(change);
    undoStack().push(new TextChangeCommand(
        tr("Typing"), [this](const TextChange &c) { apply(c); }, change, true));
}

void HtmlDocument::pushCommand(const QString &text, const TextChange &change, bool examineStyles)
{
    TextChange normalised = change;
    normalised.inserted = PageTextWithCrLfBreaks(change.inserted);
    auto applyChange = [this, examineStyles](const TextChange &c) {
        apply(c);
        if (examineStyles)
            ExamineStyles();
    };
    undoStack().push(new TextChangeCommand(text, applyChange, normalised, false));
}

void HtmlDocument::replaceText(const TextChange &change, const QString &stepName)
{
    if (!change.isEmpty())
        pushCommand(stepName, change);
}

QString HtmlDocument::HeaderTagContents() const
{
    return ReadHeaderTagContents(m_text);
}

void HtmlDocument::changeHeader(const QString &header)
{
    changeHeader(HeaderTagReplacement(m_text, header));
}

void HtmlDocument::changeHeader(const TextReplacement &r)
{
    pushCommand(tr("Change page header"), { r.start, m_text.mid(r.start, r.length), r.text }, true);
}

bool HtmlDocument::applyClassAtCaret(qsizetype caret, const StyleChooser &choose)
{
    std::optional<QString> chosen;
    const StyleChooser remember = [&](const QString &tag, const QString &notice) {
        chosen = choose(tag, notice);
        return chosen;
    };
    const std::optional<TextReplacement> r = SelectStyleReplacement(
        m_text, caret, m_styles.StyleNamesCollected(), m_styles.StyleCount(), remember);
    if (!r || !chosen)
        return false;
    const QString text = chosen->isEmpty() ? tr("Remove class") : tr("Apply class %1").arg(*chosen);
    pushCommand(text, { r->start, m_text.mid(r->start, r->length), r->text });
    return true;
}

void HtmlDocument::insertSpan(qsizetype start, qsizetype length, const QString &style)
{
    const TextReplacement r = InsertStyleReplacement(m_text, start, length, style);
    pushCommand(tr("Insert SPAN"), { r.start, m_text.mid(r.start, r.length), r.text });
}

void HtmlDocument::ExamineStyles()
{
    m_styles.ExamineStyles(m_text, fileName());
}

void HtmlDocument::dropStyles()
{
    m_styles = StyleCollection(m_loader);
}

} // namespace corvanel
