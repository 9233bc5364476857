/*
 * Reads the standard library's steady clock in whole milliseconds, so only the difference between
 * two readings means anything.
 */
#pragma once

#include <chrono>

#include "platform/clock.h"

namespace tle {

class SteadyClock final : public Clock {
public:
    int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace tle
