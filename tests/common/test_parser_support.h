#pragma once

#include <QString>

#include <ostream>

// Readable QString values in GoogleTest failure messages, with line breaks and tabs made visible.
inline void PrintTo(const QString &text, std::ostream *os)
{
    QString shown = text;
    shown.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    shown.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    *os << '"' << shown.toStdString() << '"';
}
