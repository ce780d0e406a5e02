#pragma once

#include <QLatin1String>

namespace corvanel {

// Where Corvanel's settings live in the settings store, and their keys and defaults.
namespace SettingKeys {
inline constexpr QLatin1String Application("Corvanel");
inline constexpr QLatin1String Section("Settings");

inline constexpr QLatin1String CssFileFormatStyle("CSS file format style");
inline constexpr QLatin1String CssFileExtension("CSS file extension");
inline constexpr QLatin1String WebFileExtension("WEB file extension");
inline constexpr QLatin1String UseHiddenStyleEntry("Use Hidden Style entry");
// Whether the start reopens the documents open at the last normal exit ("-1") or not ("0", the default).
inline constexpr QLatin1String ReopenLastSession("Reopen last session");
// Whether a new style sheet is an HTML STYLE block ("-1") or plain CSS ("0").
inline constexpr QLatin1String NewSheetAsStyleBlock("New style sheet as STYLE block");
// The page preview: whether it loads remote content and runs the page's scripts ("-1"), or not ("0",
// the default); whether the HTML window shows it beside the page's text.
inline constexpr QLatin1String PreviewLoadsRemoteContent("Preview loads remote content");
inline constexpr QLatin1String PreviewRunsScripts("Preview runs scripts");
inline constexpr QLatin1String ShowPagePreview("Show page preview");
// The page each style sheet window previews its sheet with (see PreviewPageChoices).
inline constexpr QLatin1String PreviewPages("Preview pages");

inline constexpr QLatin1String DefaultCssFileFormatStyle("1");
inline constexpr QLatin1String DefaultCssFileExtension(".css");
inline constexpr QLatin1String DefaultWebFileExtension(".html");
inline constexpr QLatin1String DefaultUseHiddenStyleEntry("-1");
inline constexpr QLatin1String DefaultNewSheetAsStyleBlock("0");

// Truth values as settings hold them.
inline constexpr QLatin1String True("-1");
inline constexpr QLatin1String False("0");
} // namespace SettingKeys

} // namespace corvanel
