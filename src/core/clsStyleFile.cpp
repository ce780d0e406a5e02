#include "core/clsStyleFile.h"

#include "core/DefinitionFormatter.h"
#include "core/SettingKeys.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "core/colSettings.h"

namespace corvanel {

namespace {

// Finds a mark searching forward from positions that mostly grow, remembering the last answer so
// that the text between two occurrences is scanned once however often it is asked about.
class ForwardSearch {
public:
    ForwardSearch(const QString &text, QLatin1String mark) : m_text(text), m_mark(mark) { }

    // 0-based position of the first occurrence at or after `from`, -1 when none.
    qsizetype find(qsizetype from)
    {
        if (m_known && from >= m_from && (m_found < 0 || m_found >= from))
            return m_found;
        m_known = true;
        m_from = from;
        m_found = m_text.indexOf(m_mark, from);
        return m_found;
    }

private:
    const QString &m_text;
    QLatin1String m_mark;
    bool m_known = false;
    qsizetype m_from = 0;
    qsizetype m_found = -1;
};

} // namespace

clsStyleFile::clsStyleFile() : m_header(DefaultHeader()) { }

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

void clsStyleFile::IsolateStyleBlock()
{
    QString &r = m_rawFileContents;
    QString u = UpperSameLength(r);

    if (u.contains(QLatin1String("<HTML>"))) {
        const qsizetype h = u.indexOf(QLatin1String("<HEAD>"));
        if (h >= 0) {
            // Without "</HEAD>" the text from "<HEAD>" to the end is searched.
            const qsizetype e = u.indexOf(QLatin1String("</HEAD>"), h);
            const qsizetype length = e >= 0 ? e - h : -1;
            r = r.mid(h, length);
            u = u.mid(h, length);
        }
    }

    const qsizetype s = u.indexOf(QLatin1String("<STYLE"));
    if (s >= 0) {
        const qsizetype e = u.indexOf(QLatin1String("</STYLE"), s);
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
        QStringLiteral("This file is suspected of not actaually being a real CSS file, are you sure that it "
                       "is?  If so, Corvanel will attempt to open it"),
        QStringLiteral("File validation"), PromptIcon::None, PromptButtons::YesNo);
    if (answer == PromptAnswer::Yes) {
        const QString nl = NewLine();
        r = QStringLiteral("<STYLE>") + nl + QStringLiteral("<!--") + nl + r + nl + QStringLiteral("-->") + nl
            + QStringLiteral("</STYLE>");
    } else {
        r.clear();
    }
}

void clsStyleFile::ReadHeader()
{
    const QString &r = m_rawFileContents;
    const qsizetype p = InStr(UpperSameLength(TrimSpaces(r)), QStringLiteral("<STYLE"));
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

    // The one character walk: count the braces.
    qsizetype opening = 0;
    qsizetype closing = 0;
    for (QChar ch : r) {
        if (ch == QLatin1Char('{'))
            ++opening;
        else if (ch == QLatin1Char('}'))
            ++closing;
    }
    if (opening != closing) {
        Prompts().beep();
        Prompts().message(QStringLiteral("This file has a problem, the brace count does not match.") + NewLine()
                              + QStringLiteral("Corvanel will try to load as much of the file as it can, but any "
                                               "styles defined after the problem style will not be loaded.  The "
                                               "affected stylename should be apparent."),
                          QStringLiteral("Corvanel"), PromptIcon::None, PromptButtons::Ok);
    }
    const qsizetype count = qMin(opening, closing);

    // Everything else searches forward from known places (0-based here, -1 for "not found").
    qsizetype a = r.indexOf(QLatin1Char('{'));
    qsizetype start = 0;
    qsizetype c = -1;
    if (a >= 0) {
        const qsizetype gt = a > 0 ? r.lastIndexOf(QLatin1Char('>'), a - 1) : -1;
        start = gt + 1;
        c = r.indexOf(QLatin1Char('}'), a + 1);
    }
    if (count == 0)
        return;

    ForwardSearch commentOpen(r, QLatin1String("/*"));
    ForwardSearch commentClose(r, QLatin1String("*/"));
    qsizetype m = commentOpen.find(start);

    for (qsizetype i = 0; i < count; ++i) {
        if (a < 0 || c < 0)
            break;
        const QString namePiece = r.mid(start, a - start);
        const QString definition = r.mid(a, c - a + 1);

        start = c + 1;
        a = r.indexOf(QLatin1Char('{'), start);
        c = a >= 0 ? r.indexOf(QLatin1Char('}'), a + 1) : -1;

        // The comment from "/*" to just before its "*/", when it starts before the next "{".
        QString comment;
        if (m >= 0) {
            const qsizetype e = commentClose.find(m + 1);
            if (e > m && (a < 0 || m < a))
                comment = r.mid(m, e - m);
        }
        m = c >= 0 ? commentOpen.find(c) : -1;

        m_Styles.Add(CleanStyleName(namePiece), TrimSpaces(definition), comment);
    }
}

QString clsStyleFile::CleanStyleName(const QString &namePiece)
{
    // Everything through the last ">" goes (a "-->" line, tag text).
    const qsizetype gt = namePiece.lastIndexOf(QLatin1Char('>'));
    const QString text = gt >= 0 ? namePiece.mid(gt + 1) : namePiece;

    // Remove every comment, "/*" through its "*/". Text before a removed comment holds no "/*", but
    // its last character and the first one after the comment may form a new "/*", which is then
    // removed in turn. A "/*" without a later "*/" drops everything from it on.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype closeFrom;
        if (!out.isEmpty() && out.back() == QLatin1Char('/') && text.at(i) == QLatin1Char('*')) {
            out.chop(1);
            closeFrom = i + 1;
        } else {
            const qsizetype open = text.indexOf(QLatin1String("/*"), i);
            if (open < 0) {
                out.append(QStringView(text).mid(i));
                break;
            }
            out.append(QStringView(text).mid(i, open - i));
            closeFrom = open + 2;
        }
        const qsizetype close = text.indexOf(QLatin1String("*/"), closeFrom);
        if (close < 0)
            break;
        i = close + 2;
    }

    // From the first through the last name character.
    auto isNameChar = [](QChar ch) { return !IsNonNameChar(QString(ch)); };
    qsizetype first = 0;
    while (first < out.size() && !isNameChar(out.at(first)))
        ++first;
    if (first == out.size())
        return QString();
    qsizetype last = out.size() - 1;
    while (last > first && !isNameChar(out.at(last)))
        --last;
    return out.mid(first, last - first + 1);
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

    QString out;
    out += m_header + nl;
    out += QStringLiteral("<!--") + nl;
    if (useHidden == SettingKeys::True)
        out += tab + HiddenPlaceholderName() + QLatin1Char(' ') + HiddenPlaceholderText() + nl + nl;
    for (const colStyles::Entry &entry : m_Styles) {
        out += tab + entry->StyleName() + nl;
        QString definition;
        if (m_formatter) {
            m_formatter->Initalise();
            m_formatter->SetStyleText(entry->StyleText());
            definition = m_formatter->StyleText();
        } else {
            definition = entry->StyleText();
        }
        if (definition.startsWith(QLatin1Char('{')))
            out += tab;
        out += definition;
        out += entry->Comment();
        out += nl + nl;
    }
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
