// corvanel-format: reads a style sheet as Corvanel does and prints or saves the text Corvanel would
// write, or shows how one definition is read and composed.

#include "cli/ConsolePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/TextFile.h"
#include "core/colSettings.h"
#include "css/StyleDefinitionModel.h"
#include "css/StyleSheetChecker.h"
#include "css/StyleSheetText.h"
#include "css/StyleValues.h"
#include "css/clsStyleFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

using namespace corvanel;

namespace {

const char kUsage[] =
    "usage:\n"
    "corvanel-format [options] FILE        print the style sheet with every entry composed\n"
    "corvanel-format [options] EDIT... FILE      print the style sheet after the edits, in order;\n"
    "                                            nothing else in it changes\n"
    "corvanel-format [options] --in-place [EDIT...] FILE   write the result back into FILE\n"
    "corvanel-format [options] --entries FILE    print the entries as read: one line each, the name, a TAB,\n"
    "                                            the definition, a TAB, the comment, with backslash, CR,\n"
    "                                            LF and TAB written as \\\\ \\r \\n \\t\n"
    "corvanel-format --check FILE...             check every declaration of each FILE against the CSS\n"
    "                                            property table; prints FILE:LINE:COLUMN: warning: TEXT\n"
    "                                            for each finding and changes no file; exits 1 when it\n"
    "                                            found anything, 2 when a FILE cannot be read, else 0\n"
    "corvanel-format [options] --definition TEXT print TEXT parsed and composed as one definition,\n"
    "                                            followed by one line feed\n"
    "corvanel-format [options] --values TEXT     print the fields that parsing TEXT fills: one line each,\n"
    "                                            the field's name, a TAB, its value; the font list as\n"
    "                                            lstFonts[1], lstFonts[2]...; the edges as SET.EDGE with\n"
    "                                            SET one of margin, padding, border-width, border-style,\n"
    "                                            border-color and EDGE one of top, right, bottom, left\n"
    "                                            (margin.top, border-color.left); kept declarations as\n"
    "                                            other[1], other[2]...\n"
    "edits (each may be given several times):\n"
    "  --set NAME DEFINITION     the first entry named NAME gets DEFINITION, composed in the layout;\n"
    "                            a new entry at the end when none has that name\n"
    "  --remove NAME             takes out the first entry named NAME\n"
    "  --rename OLD NEW          renames the first entry named OLD\n"
    "options:\n"
    "  --layout 1|2|3            the layout (default 1)\n"
    "  --hidden-entry yes|no     the placeholder entry (default yes, as the setting's default)\n"
    "  --composite-background    the composite background option (default off)\n"
    "  --no-font-quotes          font-family quoting off (default on)\n"
    "  --bare-css yes|no         the answer to the \"File validation\" question (default yes)\n";

enum class Mode { Print, InPlace, Entries, Definition, Values };

struct Edit {
    enum Kind { Set, Remove, Rename } kind;
    QString name;
    QString value;
};

struct Options {
    Mode mode = Mode::Print;
    bool modeGiven = false;
    QString operand;
    bool operandGiven = false;
    qint16 layout = 1;
    bool hiddenEntry = true;
    bool compositeBackground = false;
    bool fontQuotes = true;
    bool bareCss = true;
    bool help = false;
    std::vector<Edit> edits;
};

// Parses the arguments; on a usage error returns false with the reason.
bool parseArguments(const QStringList &args, Options &o, QString &error)
{
    auto yesNo = [&error](const QString &option, const QString &value, bool &out) {
        if (value == QLatin1String("yes"))
            out = true;
        else if (value == QLatin1String("no"))
            out = false;
        else {
            error = option + QLatin1String(" takes yes or no, not \"") + value + QLatin1Char('"');
            return false;
        }
        return true;
    };
    auto setMode = [&o, &error](Mode mode, const QString &option) {
        if (o.modeGiven) {
            error = QLatin1String(
                        "only one of --in-place, --entries, --definition and --values may be given (")
                + option + QLatin1Char(')');
            return false;
        }
        o.mode = mode;
        o.modeGiven = true;
        return true;
    };
    auto setOperand = [&o, &error](const QString &value) {
        if (o.operandGiven) {
            error = QLatin1String("unexpected argument \"") + value + QLatin1Char('"');
            return false;
        }
        o.operand = value;
        o.operandGiven = true;
        return true;
    };

    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            if (!setOperand(arg))
                return false;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool takesValue = arg == QLatin1String("--layout") || arg == QLatin1String("--hidden-entry")
            || arg == QLatin1String("--bare-css") || arg == QLatin1String("--definition")
            || arg == QLatin1String("--values");
        if (arg == QLatin1String("--set") || arg == QLatin1String("--remove")
            || arg == QLatin1String("--rename")) {
            const int values = arg == QLatin1String("--remove") ? 1 : 2;
            if (i + values >= args.size()) {
                error = arg
                    + (values == 1 ? QLatin1String(" needs a NAME") : QLatin1String(" needs two values"));
                return false;
            }
            Edit edit { arg == QLatin1String("--set")          ? Edit::Set
                            : arg == QLatin1String("--remove") ? Edit::Remove
                                                               : Edit::Rename,
                        args.at(i + 1), values == 2 ? args.at(i + 2) : QString() };
            i += values;
            o.edits.push_back(std::move(edit));
            continue;
        }
        QString value;
        if (takesValue) {
            if (i + 1 >= args.size()) {
                error = arg + QLatin1String(" needs a value");
                return false;
            }
            value = args.at(++i);
        }
        if (arg == QLatin1String("--help")) {
            o.help = true;
        } else if (arg == QLatin1String("--layout")) {
            if (value != QLatin1String("1") && value != QLatin1String("2") && value != QLatin1String("3")) {
                error = QLatin1String("--layout takes 1, 2 or 3, not \"") + value + QLatin1Char('"');
                return false;
            }
            o.layout = qint16(value.toInt());
        } else if (arg == QLatin1String("--hidden-entry")) {
            if (!yesNo(arg, value, o.hiddenEntry))
                return false;
        } else if (arg == QLatin1String("--bare-css")) {
            if (!yesNo(arg, value, o.bareCss))
                return false;
        } else if (arg == QLatin1String("--composite-background")) {
            o.compositeBackground = true;
        } else if (arg == QLatin1String("--no-font-quotes")) {
            o.fontQuotes = false;
        } else if (arg == QLatin1String("--in-place")) {
            if (!setMode(Mode::InPlace, arg))
                return false;
        } else if (arg == QLatin1String("--entries")) {
            if (!setMode(Mode::Entries, arg))
                return false;
        } else if (arg == QLatin1String("--definition") || arg == QLatin1String("--values")) {
            if (!setMode(arg == QLatin1String("--values") ? Mode::Values : Mode::Definition, arg)
                || !setOperand(value))
                return false;
        } else {
            error = QLatin1String("unknown option \"") + arg + QLatin1Char('"');
            return false;
        }
    }
    if (o.help)
        return true;
    if (!o.operandGiven) {
        error = (o.mode == Mode::Definition || o.mode == Mode::Values) ? QLatin1String("no TEXT given")
                                                                       : QLatin1String("no FILE given");
        return false;
    }
    if (!o.edits.empty() && o.mode != Mode::Print && o.mode != Mode::InPlace) {
        error = QLatin1String("--set, --remove and --rename go with FILE or --in-place FILE only");
        return false;
    }
    if ((o.mode == Mode::Print || o.mode == Mode::InPlace || o.mode == Mode::Entries)
        && o.operand.isEmpty()) {
        error = QLatin1String("the FILE name is empty");
        return false;
    }
    return true;
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c; break;
        }
    }
    return out;
}

int output(const QByteArray &bytes)
{
    if (WriteStdout(bytes))
        return 0;
    WriteStderr(QStringLiteral("corvanel-format: cannot write to standard output\n"));
    return 1;
}

// Writes a text to standard output in the encoding, a block at a time as it is composed.
int output(const TextSource &source, TextEncoding encoding)
{
    if (EncodeTextPieces(source, encoding, [](QByteArrayView bytes) { return WriteStdout(bytes); }))
        return 0;
    WriteStderr(QStringLiteral("corvanel-format: cannot write to standard output\n"));
    return 1;
}

int run(const Options &o)
{
    StyleDefinitionModel model;
    model.Flag_FormatStyle = o.layout;
    model.setCompositeBackground(o.compositeBackground);
    model.setUseFontListQuotes(o.fontQuotes);

    if (o.mode == Mode::Definition || o.mode == Mode::Values) {
        // The definition goes the way every entry of a style sheet goes when it is composed.
        if (o.mode == Mode::Definition)
            return output((model.Formatter().Format(o.operand) + QLatin1Char('\n')).toUtf8());
        model.SetStyleText(o.operand);
        QString text;
        for (const auto &[name, value] : FilledValues(model.Values()))
            text += name + QLatin1Char('\t') + value + QLatin1Char('\n');
        return output(text.toUtf8());
    }

    ConsolePrompts prompts(o.bareCss);
    ScopedPrompts installed(&prompts);

    TextFileContents contents;
    if (const IoError error = ReadTextFile(o.operand, contents)) {
        WriteStderr(QLatin1String("corvanel-format: ") + error.description + QLatin1Char('\n'));
        return 1;
    }
    const bool readAsCss = StyleSheetText::HoldsStyleBlock(contents.text) || o.bareCss;
    StyleSheetText sheet = StyleSheetText::Read(contents.text, readAsCss);
    // The sheet holds the text from here on: no second copy of it is made.
    contents.text = QString();
    if (!sheet.bracesMatch)
        Prompts().message(BraceProblemMessage(sheet.problemLine), QStringLiteral("Corvanel"),
                          PromptIcon::None, PromptButtons::Ok);

    if (o.mode == Mode::Entries) {
        // Each entry is made from the text when its line is written.
        return output(
            [&sheet](const TextSink &sink) {
                for (qsizetype i = 0, n = qsizetype(sheet.entries.size()); i < n; ++i) {
                    const std::shared_ptr<clsStyle> entry = sheet.StyleOf(i);
                    if (!sink(escaped(entry->StyleName()) + QLatin1Char('\t') + escaped(entry->StyleText())
                              + QLatin1Char('\t') + escaped(entry->Comment()) + QLatin1Char('\n')))
                        return false;
                }
                return true;
            },
            TextEncoding::Utf8);
    }

    const DefinitionFormatter formatter = model.Formatter();
    TextSource result;
    if (o.edits.empty()) {
        result = [&](const TextSink &sink) {
            return WriteReformattedText(sheet, formatter, o.hiddenEntry, sink);
        };
    } else {
        for (const Edit &edit : o.edits) {
            const qsizetype index = sheet.IndexOfName(edit.name);
            TextChange change;
            if (edit.kind == Edit::Set) {
                // The definition may be given with its braces or without them.
                const QString value = edit.value.trimmed();
                const QString definition = formatter.Format(
                    value.startsWith(QLatin1Char('{')) ? value
                                                       : QLatin1String("{ ") + value + QLatin1String(" }"));
                if (index >= 0)
                    change = EditEntryChange(sheet, index, edit.name, definition,
                                             sheet.StyleOf(index)->Comment());
                else
                    change = NewEntryChange(sheet, edit.name, definition, QString());
            } else if (index < 0) {
                WriteStderr(QLatin1String("corvanel-format: no entry is named \"") + edit.name
                            + QLatin1String("\"\n"));
                return 1;
            } else if (edit.kind == Edit::Remove) {
                change = RemoveEntryChange(sheet, index);
            } else {
                change = RenameEntryChange(sheet, index, edit.value);
            }
            // The text is changed where it stands and read again; the entries of before go first.
            QString next = std::move(sheet.text);
            sheet = StyleSheetText();
            change.applyTo(next);
            sheet = StyleSheetText::Read(next, readAsCss);
        }
        result = [&sheet](const TextSink &sink) { return sink(sheet.text); };
    }

    if (o.mode == Mode::InPlace) {
        if (const IoError error = WriteTextFile(o.operand, result, contents.encoding)) {
            WriteStderr(QLatin1String("corvanel-format: ") + error.description + QLatin1Char('\n'));
            return 1;
        }
        return 0;
    }
    return output(result, contents.encoding);
}

// --check FILE...: the findings of the value checks, one line each, as compilers print them.
int runCheck(const QStringList &files)
{
    if (files.isEmpty()) {
        WriteStderr(QLatin1String("corvanel-format: no FILE given\n") + QLatin1String(kUsage));
        return 2;
    }
    const CssValueChecker checker;
    bool found = false;
    bool unreadable = false;
    for (const QString &file : files) {
        TextFileContents contents;
        if (const IoError error = ReadTextFile(file, contents)) {
            WriteStderr(QLatin1String("corvanel-format: ") + error.description + QLatin1Char('\n'));
            unreadable = true;
            continue;
        }
        // The findings are written as they come, a block at a time.
        QString text;
        bool written = true;
        const auto flush = [&] {
            if (!text.isEmpty() && written)
                written = output(text.toUtf8()) == 0;
            text.clear();
        };
        CheckStyleSheet(contents.text, checker, [&](const SheetFinding &f) {
            text += file + QLatin1Char(':') + QString::number(f.line) + QLatin1Char(':')
                + QString::number(f.column) + QLatin1String(": warning: ") + f.message + QLatin1Char('\n');
            found = true;
            if (text.size() >= 64 * 1024)
                flush();
        });
        flush();
        if (!written)
            return 2;
    }
    return unreadable ? 2 : found ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--check")) {
        QStringList files = args.mid(2);
        if (!files.isEmpty() && files.first() == QLatin1String("--"))
            files.removeFirst();
        return runCheck(files);
    }
    Options options;
    QString error;
    if (!parseArguments(QCoreApplication::arguments(), options, error)) {
        WriteStderr(QLatin1String("corvanel-format: ") + error + QLatin1Char('\n') + QLatin1String(kUsage));
        return 2;
    }
    if (options.help)
        return output(QByteArray(kUsage));
    return run(options);
}
