#pragma once

#include <QString>

// Path helpers. Both "\" and "/" are folder separators, so Windows and POSIX paths work alike.
// A folder path produced here ends with its separator.
namespace corvanel {

qsizetype LastBackslash(const QString &path); // last separator, 1-based; 0 when none
QString GetFileName(const QString &path);
QString GetFilePath(const QString &path);
QString GetFileExtension(const QString &path); // beeps through Prompts() for an empty path
bool FileExists(const QString &path);
QString GetRelativePath(const QString &file, const QString &base);
// The path with "/" and "\" turned into the platform's separator, for handing to the file system.
QString ToNativeSeparators(const QString &path);

} // namespace corvanel
