#include "document/StyleSheetDocument.h"

#include "core/PathHelpers.h"
#include "core/TextFile.h"
#include "core/TextHelpers.h"

#include <QCoreApplication>

#include <optional>
#include <utility>

namespace corvanel {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("corvanel::StyleSheetDocument", text);
}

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

// What a step did to the entries, so that the views hear of exactly that.
enum ChangeKind { EntryEdited, EntryInserted, EntryRemoved, HeaderChanged };

} // namespace

// One change of the entries or of the header, with the whole state before and after it: undoing and
// redoing put back exactly the text, the entries and the header that stood then. The entries are
// shared between the states; a step never changes an entry in place, it puts a new one in its place.
class StyleSheetCommand : public QUndoCommand {
public:
    StyleSheetCommand(const QString &text, StyleSheetDocument &document, StyleSheetState before,
                      StyleSheetState after, int kind, qsizetype index)
        : QUndoCommand(text),
          m_document(document),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_kind(kind),
          m_index(index)
    {
    }

    void redo() override { apply(m_after, false); }
    void undo() override { apply(m_before, true); }

private:
    void apply(const StyleSheetState &state, bool undoing)
    {
        const QString textBefore = m_document.m_text;
        m_document.restore(state);
        switch (m_kind) {
        case EntryEdited: emit m_document.entryChanged(m_index); break;
        case EntryInserted:
            if (undoing)
                emit m_document.entriesRemoved(m_index, 1);
            else
                emit m_document.entriesInserted(m_index, 1);
            break;
        case EntryRemoved:
            if (undoing)
                emit m_document.entriesInserted(m_index, 1);
            else
                emit m_document.entriesRemoved(m_index, 1);
            break;
        default: emit m_document.headerChanged(); break;
        }
        if (textBefore != m_document.m_text)
            emit m_document.textChanged({ 0, textBefore, m_document.m_text });
    }

    StyleSheetDocument &m_document;
    StyleSheetState m_before;
    StyleSheetState m_after;
    int m_kind;
    qsizetype m_index;
};

// Typing in the text pane. The entries do not change with it; but when they are later read from the
// typed text (outside the history), this step is given what they were before, and undoing it puts
// them back together with the text.
class StyleSheetTypingCommand : public TextChangeCommand {
public:
    StyleSheetTypingCommand(StyleSheetDocument &document, const TextChange &change)
        : TextChangeCommand(
            tr("Typing"), [&document](const TextChange &c) { document.applyTextChange(c); }, change, true),
          m_document(document),
          m_textChangedBefore(document.m_textChanged)
    {
    }

    void redo() override
    {
        TextChangeCommand::redo();
        m_document.m_textChanged = true;
    }
    void undo() override
    {
        TextChangeCommand::undo();
        m_document.m_textChanged = m_textChangedBefore;
        if (m_sheetBefore) {
            m_document.m_sheet = *m_sheetBefore;
            emit m_document.reset();
        }
    }

    bool keepsSheet() const { return m_sheetBefore.has_value(); }
    void keepSheet(const clsStyleFile &sheet) { m_sheetBefore = sheet; }

private:
    StyleSheetDocument &m_document;
    bool m_textChangedBefore;
    std::optional<clsStyleFile> m_sheetBefore;
};

// A replacement of the find bar: undone and redone as typing is, but never run together with the typing
// beside it (as a one-character replacement would be).
class StyleSheetReplaceCommand : public StyleSheetTypingCommand {
public:
    using StyleSheetTypingCommand::StyleSheetTypingCommand;
    int id() const override { return -1; }
};

StyleSheetDocument::StyleSheetDocument(QObject *parent) : Document(parent)
{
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

void StyleSheetDocument::prepareWriter() const
{
    m_sheet.SetFormatter(formatter());
    m_sheet.SetSettings(m_settings);
}

QString StyleSheetDocument::composedText() const
{
    prepareWriter();
    return m_sheet.StyleDefs();
}

qsizetype StyleSheetDocument::indexOfName(const QString &name) const
{
    qsizetype index = 0;
    for (const colStyles::Entry &entry : m_sheet.m_Styles) {
        if (entry->StyleName() == name)
            return index;
        ++index;
    }
    return -1;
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
    undoStack().clear();
    takeContents(contents);
    setFileName(path);
    setClean();
    setDiskStamp(path, contents.stamp);
    emit reset();
    return {};
}

void StyleSheetDocument::takeContents(const TextFileContents &contents)
{
    setEncoding(contents.encoding);
    m_lineBreaks = LineBreaksOf(contents.text);
    m_sheet.AcceptStyleEntries(contents.text);
    m_text = m_sheet.m_Styles.Count() >= 1 ? composedText() : m_sheet.RawFileContents();
    m_textChanged = false;
}

IoError StyleSheetDocument::reloadFromDisk()
{
    TextFileContents contents;
    if (IoError error = ReadTextFile(ToNativeSeparators(fileName()), contents))
        return error;
    struct Sheet {
        StyleSheetState state;
        TextEncoding encoding;
        LineBreakStyle lineBreaks;
    };
    const auto show = [this](const Sheet &sheet) {
        restore(sheet.state);
        setEncoding(sheet.encoding);
        m_lineBreaks = sheet.lineBreaks;
        emit reset();
    };
    const Sheet before { state(), encoding(), m_lineBreaks };
    takeContents(contents);
    const Sheet after { state(), encoding(), m_lineBreaks };
    emit reset();
    pushReloadStep([show, before] { show(before); }, [show, after] { show(after); }, contents.stamp);
    return {};
}

void StyleSheetDocument::startNew()
{
    undoStack().clear();
    m_sheet.Initialise();
    m_text = m_sheet.RawFileContents();
    m_textChanged = false;
    m_lineBreaks = LineBreakStyle::None;
    setEncoding(TextEncoding::Utf8);
    setFileName(QString());
    setClean();
    setDiskStamp(QString(), FileStamp());
    emit reset();
}

void StyleSheetDocument::readFromText(const QString &text)
{
    if (text.isEmpty())
        return;
    undoStack().clear();
    m_lineBreaks = LineBreaksOf(text);
    m_sheet.AcceptStyleEntries(text);
    m_text = composedText();
    m_textChanged = false;
    setClean();
    emit reset();
}

void StyleSheetDocument::setShownText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_textChanged = true;
}

void StyleSheetDocument::entriesLeaveHistory()
{
    const int at = undoStack().index() - 1;
    if (at < 0)
        return;
    // The step is one of this document's own; the stack hands it out read-only.
    auto *typing = dynamic_cast<StyleSheetTypingCommand *>(
        const_cast<QUndoCommand *>(undoStack().command(at)));
    if (typing && !typing->keepsSheet())
        typing->keepSheet(m_sheet);
}

void StyleSheetDocument::rebuildEntriesFromText(bool force)
{
    if (!m_textChanged && !force)
        return;
    entriesLeaveHistory();
    if (m_text.isEmpty()) {
        // Nothing to read: the entries and header go, as the text did.
        m_sheet.Initialise();
    } else {
        m_sheet.AcceptStyleEntries(m_text);
    }
    m_textChanged = false;
    emit reset();
}

StyleSheetState StyleSheetDocument::state() const
{
    return { m_sheet, m_text, m_textChanged };
}

void StyleSheetDocument::restore(const StyleSheetState &state)
{
    m_sheet = state.sheet;
    m_text = state.text;
    m_textChanged = state.textChanged;
}

void StyleSheetDocument::pushChange(const QString &text, StyleSheetState after, int kind, qsizetype index)
{
    // The composed text of the new entries, in the layout and options of now; undoing and redoing
    // give back exactly this text, whatever the options are then.
    after.sheet.SetFormatter(formatter());
    after.sheet.SetSettings(m_settings);
    after.text = after.sheet.StyleDefs();
    after.textChanged = false;
    undoStack().push(new StyleSheetCommand(text, *this, state(), std::move(after), kind, index));
}

namespace {

// The entries with one of them replaced, added (at the end) or taken out.
colStyles WithEntry(const colStyles &entries, qsizetype index, const colStyles::Entry &replacement)
{
    colStyles out;
    qsizetype at = 0;
    for (const colStyles::Entry &entry : entries) {
        if (at++ != index)
            out.Add(entry);
        else if (replacement)
            out.Add(replacement);
    }
    if (index == entries.Count() && replacement)
        out.Add(replacement);
    return out;
}

} // namespace

void StyleSheetDocument::editEntry(qsizetype index, const QString &name, const QString &definition,
                                   const QString &comment)
{
    const colStyles::Entry old = entryAt(index);
    if (!old)
        return;
    auto entry = std::make_shared<clsStyle>(*old);
    entry->SetStyleName(name);
    entry->SetStyleText(definition);
    entry->SetComment(comment);
    StyleSheetState after = state();
    after.sheet.m_Styles = WithEntry(entries(), index, entry);
    pushChange(tr("Edit %1").arg(old->StyleName()), std::move(after), EntryEdited, index);
}

void StyleSheetDocument::newEntry(const QString &name, const QString &definition, const QString &comment)
{
    StyleSheetState after = state();
    after.sheet.m_Styles = WithEntry(entries(), entryCount(), clsStyle::Create(name, definition, comment));
    pushChange(tr("New style %1").arg(name), std::move(after), EntryInserted, entryCount());
}

void StyleSheetDocument::removeEntry(qsizetype index)
{
    const colStyles::Entry old = entryAt(index);
    if (!old)
        return;
    StyleSheetState after = state();
    after.sheet.m_Styles = WithEntry(entries(), index, nullptr);
    pushChange(tr("Remove %1").arg(old->StyleName()), std::move(after), EntryRemoved, index);
}

void StyleSheetDocument::renameEntry(qsizetype index, const QString &newName)
{
    const colStyles::Entry old = entryAt(index);
    if (!old)
        return;
    auto entry = std::make_shared<clsStyle>(*old);
    entry->SetStyleName(newName);
    StyleSheetState after = state();
    after.sheet.m_Styles = WithEntry(entries(), index, entry);
    pushChange(tr("Rename %1 to %2").arg(old->StyleName(), newName), std::move(after), EntryEdited, index);
}

void StyleSheetDocument::changeHeader(const QString &header)
{
    StyleSheetState after = state();
    after.sheet.SetHeader(header);
    pushChange(tr("Change style sheet header"), std::move(after), HeaderChanged, -1);
}

void StyleSheetDocument::applyTextChange(const TextChange &change)
{
    change.applyTo(m_text);
    m_textChanged = true;
    emit textChanged(change);
}

void StyleSheetDocument::typeText(const TextChange &change)
{
    if (change.removed.isEmpty() && change.inserted.isEmpty())
        return;
    // The step notes the state before the change, which is made here (the text pane shows it already).
    auto *command = new StyleSheetTypingCommand(*this, change);
    applyTextChange(change);
    undoStack().push(command);
}

void StyleSheetDocument::replaceText(const TextChange &change, const QString &stepName)
{
    if (change.isEmpty())
        return;
    auto *command = new StyleSheetReplaceCommand(*this, change);
    command->setText(stepName);
    applyTextChange(change);
    undoStack().push(command);
}

IoError StyleSheetDocument::saveEntries(const QString &path, const SaveQuestions &ask)
{
    if (path.isEmpty())
        return {};
    if (m_text != composedText())
        rebuildEntriesFromText(true);
    const QString text = composedText() + NewLine();
    if (IoError error = writeFile(path, text, ask))
        return error;
    setFileName(path);
    setClean();
    return {};
}

IoError StyleSheetDocument::writeText(const QString &path) const
{
    QString text = m_text;
    if (!text.endsWith(NewLine()))
        text += NewLine();
    return WriteTextFile(ToNativeSeparators(path), text, encoding());
}

IoError StyleSheetDocument::saveText(const QString &path, const SaveQuestions &ask)
{
    if (path.isEmpty())
        return {};
    QString text = m_text;
    if (!text.endsWith(NewLine()))
        text += NewLine();
    if (IoError error = writeFile(path, text, ask))
        return error;
    setFileName(path);
    setClean();
    return {};
}

} // namespace corvanel
