#pragma once

#include <cstdint>

namespace tle {

// Monotonic time for the core; tests pass a fake that they move by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() const = 0;
};

}  // namespace tle
