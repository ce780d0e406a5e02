#include "document/StyleSheetDocument.h"

#include "core/PathHelpers.h"
#include "core/SettingKeys.h"
#include "core/TextFile.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"
#include "css/DeclarationRows.h"
#include "css/clsStyleFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <utility>

namespace corvanel {

namespace {

LineBreakStyle LineBreaksOf(const QString &text)
{
    bool crlf = false;
    bool lf = false;
    const qsizetype n = text.size();
    for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0 && i < n;
         i = text.indexOf(QLatin1Char('\n'), i + 1)) {
        if (i > 0 && text.at(i - 1) == QLatin1Char('\r'))
            crlf = true;
        else
            lf = true;
        if (crlf && lf)
            return LineBreakStyle::Mixed;
    }
    return crlf ? LineBreakStyle::CrLf : lf ? LineBreakStyle::Lf : LineBreakStyle::None;
}

// The text with every LF and CR LF made a CR LF (a lone CR stays as it is).
QString ToBoxForm(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype at = 0;
    for (qsizetype lf = text.indexOf(QLatin1Char('\n')); lf >= 0; lf = text.indexOf(QLatin1Char('\n'), at)) {
        const qsizetype end = lf > at && text.at(lf - 1) == QLatin1Char('\r') ? lf - 1 : lf;
        out += QStringView(text).mid(at, end - at);
        out += QLatin1String("\r\n");
        at = lf + 1;
    }
    out += QStringView(text).mid(at);
    return out;
}

// A text in the text pane's form with its CR LF line breaks made the given ones.
QString ToFileForm(const QString &text, const QString &lineBreak)
{
    if (lineBreak == QLatin1String("\r\n"))
        return text;
    QString out = text;
    out.replace(QLatin1String("\r\n"), lineBreak);
    return out;
}

bool SameEntry(const clsStyle &a, const clsStyle &b)
{
    if (&a == &b)
        return true;
    return a.StyleName() == b.StyleName() && a.StyleText() == b.StyleText() && a.Comment() == b.Comment()
        && a.HoldsNestedRules() == b.HoldsNestedRules() && a.IsStatement() == b.IsStatement();
}

// Above this many entries changed at once the views are told to read everything again.
constexpr qsizetype ChangedEntriesToldOneByOne = 16;

// The answers to "File validation" of this session, by the file's absolute path.
QHash<QString, bool> &ValidationAnswers()
{
    static QHash<QString, bool> answers;
    return answers;
}

} // namespace

StyleSheetDocument::StyleSheetDocument(QObject *parent) : Document(parent)
{
    readEntries(QString());
}

StyleSheetDocument::~StyleSheetDocument()
{
    // The steps refer to the document: they go before it does.
    undoStack().clear();
}

void StyleSheetDocument::setSettings(colSettings *settings)
{
    m_settings = settings;
}

DefinitionFormatter StyleSheetDocument::formatter() const
{
    return { m_formatStyle, m_options ? *m_options : CompositionOptions() };
}

void StyleSheetDocument::forgetValidationAnswers()
{
    ValidationAnswers().clear();
}

qsizetype StyleSheetDocument::indexOfName(const QString &name) const
{
    qsizetype index = 0;
    for (const colStyles::Entry &entry : m_styles) {
        if (entry->StyleName() == name)
            return index;
        ++index;
    }
    return -1;
}

QString StyleSheetDocument::header() const
{
    return m_sheet.form == SheetForm::StyleBlock ? m_sheet.header : clsStyleFile::DefaultHeader();
}

QString StyleSheetDocument::fileText() const
{
    if (m_sheet.text == m_readText)
        return m_fileTextAsRead;
    return ToFileForm(m_sheet.text, m_fileLineBreak);
}

void StyleSheetDocument::readEntries(const QString &text)
{
    m_sheet = StyleSheetText::Read(text, m_readAsCss);
    // The text pane's form: every line break a CR LF, also in what the edits compose.
    m_sheet.lineBreak = QStringLiteral("\r\n");
    m_styles = m_sheet.Styles();
}

void StyleSheetDocument::takeText(const QString &fileText, bool readAsCss)
{
    m_fileTextAsRead = fileText;
    m_lineBreaks = LineBreaksOf(fileText);
    m_fileLineBreak = m_lineBreaks == LineBreakStyle::None ? QStringLiteral("\n") : LineBreakOf(fileText);
    m_readText = ToBoxForm(fileText);
    m_readAsCss = readAsCss;
    readEntries(m_readText);
}

bool StyleSheetDocument::readsAsCss(const QString &path, const QString &text) const
{
    if (text.isEmpty() || StyleSheetText::HoldsStyleBlock(text))
        return true;
    // A file named as a style sheet is one.
    QString extension = m_settings ? m_settings->Item(SettingKeys::CssFileExtension) : QString();
    if (extension.isEmpty())
        extension = SettingKeys::DefaultCssFileExtension;
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    const QFileInfo file(path);
    if (!extension.isEmpty() && file.suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return true;
    const QString key = file.absoluteFilePath();
    const auto known = ValidationAnswers().constFind(key);
    if (known != ValidationAnswers().constEnd())
        return known.value();
    Prompts().beep();
    const bool yes = Prompts().message(FileValidationQuestion(GetFileName(path)), FileValidationTitle(),
                                       PromptIcon::None, PromptButtons::YesNo)
        == PromptAnswer::Yes;
    ValidationAnswers().insert(key, yes);
    return yes;
}

IoError StyleSheetDocument::load(const QString &path)
{
    if (path.isEmpty()) {
        startNew();
        return {};
    }
    TextFileContents contents;
    if (IoError error = ReadTextFile(ToNativeSeparators(path), contents))
        return error;
    const bool readAsCss = readsAsCss(path, contents.text);
    undoStack().clear();
    takeContents(contents, readAsCss);
    setFileName(path);
    setClean();
    setDiskStamp(path, contents.stamp);
    emit reset();
    if (!m_sheet.bracesMatch) {
        Prompts().beep();
        Prompts().message(BraceProblemMessage(m_sheet.problemLine), QStringLiteral("Corvanel"),
                          PromptIcon::None, PromptButtons::Ok);
    }
    return {};
}

void StyleSheetDocument::takeContents(const TextFileContents &contents, bool readAsCss)
{
    setEncoding(contents.encoding);
    takeText(contents.text, readAsCss);
}

IoError StyleSheetDocument::reloadFromDisk()
{
    TextFileContents contents;
    if (IoError error = ReadTextFile(ToNativeSeparators(fileName()), contents))
        return error;
    struct Sheet {
        QString text;
        QString readText;
        QString fileTextAsRead;
        QString fileLineBreak;
        LineBreakStyle lineBreaks;
        TextEncoding encoding;
    };
    const auto snapshot = [this] {
        return Sheet {
            m_sheet.text, m_readText, m_fileTextAsRead, m_fileLineBreak, m_lineBreaks, encoding()
        };
    };
    const auto show = [this](const Sheet &sheet) {
        m_readText = sheet.readText;
        m_fileTextAsRead = sheet.fileTextAsRead;
        m_fileLineBreak = sheet.fileLineBreak;
        m_lineBreaks = sheet.lineBreaks;
        setEncoding(sheet.encoding);
        readEntries(sheet.text);
        emit reset();
    };
    const Sheet before = snapshot();
    takeContents(contents, m_readAsCss);
    const Sheet after = snapshot();
    emit reset();
    pushReloadStep([show, before] { show(before); }, [show, after] { show(after); }, contents.stamp);
    return {};
}

void StyleSheetDocument::startNew()
{
    undoStack().clear();
    // Plain CSS with LF line breaks, or, when the user's setting asks for it, a STYLE block in the
    // CR LF line breaks of Corvanel's own files.
    const bool styleBlock = m_settings
        && m_settings->Item(SettingKeys::NewSheetAsStyleBlock) == SettingKeys::True;
    const bool hidden = !m_settings
        || m_settings->Item(SettingKeys::UseHiddenStyleEntry) == SettingKeys::DefaultUseHiddenStyleEntry;
    takeText(styleBlock ? NewStyleBlockText(clsStyleFile::DefaultHeader(), hidden, QStringLiteral("\r\n"))
                        : QString(),
             true);
    setEncoding(TextEncoding::Utf8);
    setFileName(QString());
    setClean();
    setDiskStamp(QString(), FileStamp());
    emit reset();
}

void StyleSheetDocument::startNewStyleBlock()
{
    undoStack().clear();
    const bool hidden = !m_settings
        || m_settings->Item(SettingKeys::UseHiddenStyleEntry) == SettingKeys::DefaultUseHiddenStyleEntry;
    takeText(NewStyleBlockText(clsStyleFile::DefaultHeader(), hidden, QStringLiteral("\r\n")), true);
    setClean();
    emit reset();
}

void StyleSheetDocument::readFromText(const QString &text)
{
    if (text.isEmpty())
        return;
    undoStack().clear();
    takeText(text, true);
    setClean();
    emit reset();
}

void StyleSheetDocument::setShownText(const QString &text)
{
    if (text == m_sheet.text)
        return;
    if (m_sheet.text == m_readText)
        m_readText = text; // still the file as it was read
    readEntries(text);
    emit reset();
}

void StyleSheetDocument::applyTextChange(const TextChange &change)
{
    const QString headerBefore = m_sheet.header;
    // Only the entries around the change are read again.
    const EntrySplice splice = m_sheet.Apply(change);
    m_sheet.lineBreak = QStringLiteral("\r\n");
    std::vector<colStyles::Entry> fresh;
    fresh.reserve(std::size_t(splice.inserted));
    for (qsizetype i = 0; i < splice.inserted; ++i)
        fresh.push_back(m_sheet.StyleOf(splice.first + i));

    // The views hear of the entries that differ: the ones between those that stayed at both ends.
    const qsizetype common = std::min(splice.removed, splice.inserted);
    qsizetype same = 0;
    while (same < common && SameEntry(*m_styles.Item(splice.first + same + 1), *fresh[std::size_t(same)]))
        ++same;
    qsizetype tail = 0;
    while (tail < common - same
           && SameEntry(*m_styles.Item(splice.first + splice.removed - tail),
                        *fresh[std::size_t(splice.inserted - 1 - tail)]))
        ++tail;
    m_styles.Replace(splice.first + 1, splice.removed, std::move(fresh));
    emit textChanged(change);
    if (m_sheet.header != headerBefore)
        emit headerChanged();

    const qsizetype first = splice.first + same;
    const qsizetype removed = splice.removed - same - tail;
    const qsizetype inserted = splice.inserted - same - tail;
    if (removed + inserted > ChangedEntriesToldOneByOne) {
        emit reset();
    } else if (removed == inserted) {
        for (qsizetype i = 0; i < removed; ++i)
            emit entryChanged(first + i);
    } else {
        if (removed > 0)
            emit entriesRemoved(first, removed);
        if (inserted > 0)
            emit entriesInserted(first, inserted);
    }
}

void StyleSheetDocument::pushChange(const QString &caption, const TextChange &change)
{
    if (change.isEmpty() || change.removed == change.inserted)
        return;
    undoStack().push(new TextChangeCommand(
        caption, [this](const TextChange &c) { applyTextChange(c); }, change, false));
}

QString StyleSheetDocument::inLayout(const QString &definition) const
{
    const DefinitionFormatter layout = formatter();
    const QString composed = layout.Format(definition);
    // The editor writes the declarations in the order the user arranged them: a definition that is
    // its own composition but for that order keeps it.
    if (composed != definition
        && ArrangeDeclarations(composed, ReadDeclarationRows(definition), layout.layout) == definition)
        return definition;
    return composed;
}

void StyleSheetDocument::editEntry(qsizetype index, const QString &name, const QString &definition,
                                   const QString &comment)
{
    const colStyles::Entry old = entryAt(index);
    if (!old)
        return;
    // A definition the user changed is written in the layout of now; an unchanged one stays as written.
    const QString written = definition == old->StyleText() ? definition : inLayout(definition);
    pushChange(tr("Edit %1").arg(old->StyleName()), EditEntryChange(m_sheet, index, name, written, comment));
}

void StyleSheetDocument::newEntry(const QString &name, const QString &definition, const QString &comment)
{
    pushChange(tr("New style %1").arg(name), NewEntryChange(m_sheet, name, inLayout(definition), comment));
}

void StyleSheetDocument::removeEntry(qsizetype index)
{
    const colStyles::Entry old = entryAt(index);
    if (!old)
        return;
    pushChange(tr("Remove %1").arg(old->StyleName()), RemoveEntryChange(m_sheet, index));
}

void StyleSheetDocument::renameEntry(qsizetype index, const QString &newName)
{
    const colStyles::Entry old = entryAt(index);
    if (!old || old->StyleName() == newName)
        return;
    pushChange(tr("Rename %1 to %2").arg(old->StyleName(), newName),
               RenameEntryChange(m_sheet, index, newName));
}

void StyleSheetDocument::changeHeader(const QString &header)
{
    if (header == this->header())
        return;
    pushChange(tr("Change style sheet header"), HeaderChange(m_sheet, header));
}

void StyleSheetDocument::reformatAll()
{
    const bool hidden = !m_settings
        || m_settings->Item(SettingKeys::UseHiddenStyleEntry) == SettingKeys::DefaultUseHiddenStyleEntry;
    pushChange(tr("Reformat all entries"),
               TextChange::between(m_sheet.text, ReformattedText(m_sheet, formatter(), hidden)));
}

void StyleSheetDocument::typeText(const TextChange &change)
{
    if (change.isEmpty())
        return;
    // The text pane shows the change already: it is made here, and the step skips its first redo.
    applyTextChange(change);
    undoStack().push(new TextChangeCommand(
        tr("Typing"), [this](const TextChange &c) { applyTextChange(c); }, change, true));
}

void StyleSheetDocument::replaceText(const TextChange &change, const QString &stepName)
{
    // A step of its own, never run together with the typing beside it.
    pushChange(stepName, change);
}

IoError StyleSheetDocument::save(const QString &path, const SaveQuestions &ask)
{
    if (path.isEmpty())
        return {};
    const QString text = fileText();
    if (IoError error = writeFile(path, text, ask))
        return error;
    // What now stands in the file is the text as read.
    m_fileTextAsRead = text;
    m_readText = m_sheet.text;
    setFileName(path);
    setClean();
    return {};
}

IoError StyleSheetDocument::writeText(const QString &path) const
{
    return WriteTextFile(ToNativeSeparators(path), fileText(), encoding());
}

} // namespace corvanel
