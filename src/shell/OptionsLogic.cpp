#include "shell/OptionsLogic.h"

#include "core/TextHelpers.h"

namespace corvanel {

QString OptionsLogic::NormaliseExtension(const QString &text, const QString &firstItem)
{
    if (text.isEmpty())
        return firstItem;
    const QString trimmed = TrimSpaces(text);
    if (!trimmed.startsWith(QLatin1Char('.')))
        return QLatin1Char('.') + trimmed;
    return text;
}

int OptionsLogic::LayoutNumber(const QString &setting)
{
    // The numeric value of the leading number, as the settings have always been read: leading
    // blanks skipped, digits with an optional fraction; whatever follows is ignored.
    qsizetype i = 0;
    const qsizetype n = setting.size();
    while (i < n && (setting[i] == QLatin1Char(' ') || setting[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (setting[i] == QLatin1Char('+') || setting[i] == QLatin1Char('-')))
        ++i;
    while (i < n && setting[i].isDigit() && setting[i].unicode() < 128)
        ++i;
    if (i < n && setting[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && setting[i].isDigit() && setting[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double value = setting.mid(start, i - start).toDouble(&ok);
    if (ok && (value == 1.0 || value == 2.0 || value == 3.0))
        return int(value);
    return 1;
}

} // namespace corvanel
