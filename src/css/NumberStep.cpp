#include "css/NumberStep.h"

#include <cmath>

namespace corvanel {

namespace {

bool numberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('.');
}

int decimalsOf(const QString &number)
{
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(number.size() - dot - 1);
}

} // namespace

std::optional<SteppedValue> StepNumberAt(const QString &text, qsizetype caret, double step)
{
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    qsizetype start = caret;
    qsizetype end = caret;
    // The caret may stand in a number, just after it, or on its unit ("10p|x").
    if ((end >= text.size() || !numberChar(text.at(end)))
        && (start == 0 || !numberChar(text.at(start - 1)))) {
        qsizetype k = caret;
        while (k > 0 && text.at(k - 1).isLetter())
            --k;
        start = end = k;
    }
    while (start > 0 && numberChar(text.at(start - 1)))
        --start;
    while (end < text.size() && numberChar(text.at(end)))
        ++end;
    if (start == end)
        return std::nullopt;
    // Digits after a letter, a '#' or a '-' that starts a name belong to that name.
    if (start > 0) {
        const QChar before = text.at(start - 1);
        if (before.isLetter() || before == QLatin1Char('#') || before == QLatin1Char('_'))
            return std::nullopt;
    }
    if (start > 0 && text.at(start - 1) == QLatin1Char('-')) {
        // A minus sign, unless it joins the digits to a name ("margin-1", "--gap-2").
        const bool joined = start > 1
            && (text.at(start - 2).isLetterOrNumber() || text.at(start - 2) == QLatin1Char('-')
                || text.at(start - 2) == QLatin1Char('_'));
        if (joined)
            return std::nullopt;
        --start;
    }
    const QString number = text.mid(start, end - start);
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const int decimals = std::max(decimalsOf(number), step == std::floor(step) ? 0 : 1);
    double next = value + step;
    const double scale = std::pow(10.0, decimals);
    next = std::round(next * scale) / scale;
    if (next == 0)
        next = 0; // no "-0"
    QString written = QString::number(next, 'f', decimals);
    SteppedValue out;
    out.text = text.left(start) + written + text.mid(end);
    out.caret = start + written.size();
    return out;
}

} // namespace corvanel
