#pragma once

namespace corvanel {

// Shows the busy mouse pointer over the whole program for the guard's lifetime. Guards nest.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace corvanel
