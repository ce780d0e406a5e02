#pragma once

#include <QString>

#include <optional>

namespace corvanel {

// A value with the number under the caret stepped: "10px" with the caret in or just after "10" and
// a step of 1 gives "11px". The unit and everything else stay; the caret stays at the number's end.
struct SteppedValue {
    QString text;
    qsizetype caret = 0;
};

// Steps the number at or just before `caret` by `step` (1, 10, 0.1 ...), writing as few decimals as
// the number and the step need. Nothing when there is no number there (or the digits are part of a
// name, as in "h1" or "#ff0000").
std::optional<SteppedValue> StepNumberAt(const QString &text, qsizetype caret, double step);

} // namespace corvanel
