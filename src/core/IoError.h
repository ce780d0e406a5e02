#pragma once

#include <QString>

namespace corvanel {

// A failed file operation as the caller sees it: a number and a description. number 0 is success.
struct IoError {
    int number = 0;
    QString description;

    bool failed() const { return number != 0; }
    // The user answered No to a question asked before writing: nothing was written, and there is
    // no failure to report.
    bool cancelled() const;
    explicit operator bool() const { return failed(); }
};

// The numbers Corvanel gives file failures.
namespace IoErrorNumber {
constexpr int FileNotFound = 53; // "File not found": reading a file that does not exist
constexpr int DeviceIo = 57; // "Device I/O error": reading or writing failed after the file was opened
constexpr int PathFileAccess = 75; // "Path/File access error": the file cannot be opened (access, a folder)
constexpr int PathNotFound = 76; // "Path not found": the folder to write into does not exist
constexpr int Cancelled = -1; // not written: the user said No to a question before the save
} // namespace IoErrorNumber

inline bool IoError::cancelled() const
{
    return number == IoErrorNumber::Cancelled;
}

} // namespace corvanel
