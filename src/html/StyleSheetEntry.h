#pragma once

#include "core/IoError.h"

#include <QString>
#include <functional>
#include <vector>

namespace corvanel {

// One rule of a style sheet as the HTML window uses it: its selector and its definition.
struct StyleSheetEntry {
    QString name;
    QString definition;
};

// Reads the style sheet at `path` (a linked file or a page with a STYLE block) into `entries`.
// Returns false when the file could not be read; the loader has then told the user why.
using StyleSheetLoader = std::function<bool(const QString &path, std::vector<StyleSheetEntry> &entries)>;

// The loader the program uses: clsStyleFile's reading, with its questions and messages; a read
// failure is shown as "Error # " and the number.
bool LoadStyleSheetEntries(const QString &path, std::vector<StyleSheetEntry> &entries);

// Tells the user that a style sheet could not be read, as the loaders do.
void ReportStyleSheetReadFailure(const IoError &error);

} // namespace corvanel
