#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace corvanel {

// What `corvanel [options] [FILE...]` asks for.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Action {
        Run, // start (or hand the files to the running Corvanel)
        Exit, // --help, --version or bad usage: the text is printed and the program ends
    };

    Action action = Action::Run;
    int exitCode = 0;
    QString output; // for standard output (help, version)
    QString errors; // for standard error (bad usage)
    QStringList files; // as given, in order

    // Reads the arguments (the program's name first, as QCoreApplication::arguments() gives them).
    static CommandLine Parse(const QStringList &arguments);
};

} // namespace corvanel
