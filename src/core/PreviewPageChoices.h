#pragma once

#include <QString>

namespace corvanel {

class colSettings;

// The page the user chose to preview each style sheet with, kept in the setting "Preview pages": a
// JSON object from the sheet's path to the page's path. A sheet without a choice is previewed with
// its specimen page. Choices of sheets that are no longer on disk are dropped whenever one is set.
namespace PreviewPageChoices {

// The page chosen for the sheet at sheetPath; empty when there is none (or sheetPath is empty).
QString PageFor(const colSettings &settings, const QString &sheetPath);
// Keeps pagePath as the page of the sheet; an empty pagePath forgets the choice. Nothing for an
// empty sheetPath.
void SetPageFor(colSettings &settings, const QString &sheetPath, const QString &pagePath);

} // namespace PreviewPageChoices

} // namespace corvanel
