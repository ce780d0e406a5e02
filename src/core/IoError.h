#pragma once

#include <QString>

namespace corvanel {

// A failed file operation as the caller sees it: a number and a description. number 0 is success.
struct IoError {
    int number = 0;
    QString description;

    bool failed() const { return number != 0; }
    explicit operator bool() const { return failed(); }
};

} // namespace corvanel
