#include "shell/CommandLine.h"

#include "shell/AppVersion.h"

#include <QCommandLineParser>

namespace corvanel {

CommandLine CommandLine::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Corvanel, an editor for CSS style sheets and the style parts of HTML "
           "pages. Each FILE opens in a window of its kind; when Corvanel runs "
           "already, the files open there."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), tr("A style sheet or page to open."),
                                 QStringLiteral("[FILE...]"));

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = Action::Exit;
        result.exitCode = 2;
        result.errors = parser.errorText() + QLatin1Char('\n')
            + tr("Try '%1 --help' for more information.").arg(QStringLiteral("corvanel")) + QLatin1Char('\n');
        return result;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.action = Action::Exit;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::Exit;
        result.output = QStringLiteral("corvanel %1\n").arg(AppVersion::NumberText());
        return result;
    }
    result.files = parser.positionalArguments();
    return result;
}

} // namespace corvanel
