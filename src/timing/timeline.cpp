#include "timing/timeline.h"

#include <algorithm>

namespace tle {

void FillWavSelect(std::vector<TWavSelect>& map, const std::vector<TSub>& subs) {
    std::fill(map.begin(), map.end(), TWavSelect{});
    const int64_t last = static_cast<int64_t>(map.size()) - 1;
    for (size_t i = 0; i < subs.size(); ++i) {
        const int64_t from = std::max<int64_t>(subs[i].TimeIn, 0);
        const int64_t to = std::min<int64_t>(subs[i].TimeOut, last);
        for (int64_t p = from; p <= to; ++p) map[static_cast<size_t>(p)] = {true, static_cast<int32_t>(i)};
    }
}

}  // namespace tle
