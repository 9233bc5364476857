// The auto-timing's result taken into the document: new times only, then written as every batch
// tool writes.
#include "timing/timing_engine.h"

namespace tle {

bool TimingEngine::ApplyAutoTiming(const std::vector<TSub>& timed) {
    std::vector<TSub>& subs = m_doc.Subs;
    if (timed.size() != subs.size()) return false;
    for (size_t i = 0; i < subs.size(); ++i) {
        if (subs[i].TimeIn == timed[i].TimeIn && subs[i].TimeOut == timed[i].TimeOut) continue;
        subs[i].TimeIn = timed[i].TimeIn;
        subs[i].TimeOut = timed[i].TimeOut;
        subs[i].Changed = true;
    }
    m_doc.SubsDirty = true;
    return SaveAfterBatch();
}

}  // namespace tle
