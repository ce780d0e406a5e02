#pragma once

#include "html/HtmlHeader.h"
#include "html/TextReplacement.h"

#include <QString>

namespace corvanel {

// The HEAD element of the page text, from its "<" to just before its closing tag; empty text when
// the page has no HEAD element or no closing tag after it.
QString ReadHeaderTagContents(const QString &pageText);

// Where a new HEAD element goes into the page text:
// - in place of the old one, through the ">" of its closing "</HEAD>";
// - for a HEAD without a closing tag, in place of the text from "<HEAD" to the first "<BODY" after
//   it, or, without one, in place of the opening HEAD tag alone;
// - for a page without HEAD, after a line break just after "<HTML>", or at the start of the text.
// The window applies it, then collects the page's styles again and marks the page unsaved.
TextReplacement HeaderTagReplacement(const QString &pageText, const QString &newHeader);

// Reads a HEAD element (as ReadHeaderTagContents gives it) into the header model.
HtmlHeader ParseHtmlHeader(const QString &headerText);

// Writes the model as a HEAD element, "<HEAD>" through "</HEAD>". styleCount and styleData are the
// style sheet list's row count and its Data text (the style block written again from its entries).
QString ComposeHtmlHeader(const HtmlHeader &header, qsizetype styleCount, const QString &styleData);

} // namespace corvanel
