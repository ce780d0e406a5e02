#pragma once

#include "css/CssValueChecker.h"

#include <QString>

#include <functional>
#include <vector>

namespace corvanel {

// One declaration of a style sheet as written: where it stands and what it holds.
struct SheetDeclaration {
    int line = 1; // of the first character of the property name, from 1
    int column = 1; // from 1, in characters
    QString name;
    QString value; // as written, "!important" included, spaces around it trimmed
    QString atRule; // the at-rule whose block holds the declaration directly ("@font-face"), else empty
};

// One thing the checks found in a style sheet.
struct SheetFinding {
    int line = 1;
    int column = 1;
    QString message;
};

// Every declaration of a style sheet, in the order written: those of style rules, of nested rules
// and of the blocks of at-rules (@media, @supports, @font-face, @page, ...). Comments, strings and
// parentheses (url(data:...;...)) are read as CSS reads them. Linear in the text.
std::vector<SheetDeclaration> SheetDeclarations(const QString &text);

// The findings of the value checks over every declaration of a style sheet.
std::vector<SheetFinding> CheckStyleSheet(const QString &text, const CssValueChecker &checker);
// The same findings handed to `found` one at a time, in order, as the sheet is read.
void CheckStyleSheet(const QString &text, const CssValueChecker &checker,
                     const std::function<void(const SheetFinding &)> &found);

} // namespace corvanel
