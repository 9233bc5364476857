#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tle::fuzz {

// A folder of this process's own for the files a target writes (in memory where /dev/shm exists),
// removed when the process ends.
const std::string& WorkFolder();

// One of a few code pages, chosen by the input's length so that the input itself stays whole: the
// default, others a user may set, and ones that must be refused.
std::string CodePageFor(size_t size);

// Stops the fuzzer with a message when a property of the code does not hold.
void Require(bool condition, const char* what);

}  // namespace tle::fuzz
