/*
 * Time that stands still until Advance() or a write to now moves it.
 */
#pragma once

#include "platform/clock.h"

namespace tle::test {

class FakeClock final : public Clock {
public:
    int64_t NowMs() const override { return now; }
    void Advance(int64_t ms) { now += ms; }
    int64_t now = 1'000'000;
};

}  // namespace tle::test
