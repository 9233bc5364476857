#pragma once

#include <cstdint>

#include "document/document.h"
#include "document/subtitle_writer.h"
#include "platform/clock.h"
#include "platform/user_dialogs.h"
#include "timing/document_files.h"
#include "timing/timeline.h"
#include "timing/timing_engine.h"
#include "timing/timing_state.h"

namespace tle {

// The timing engine assembled with everything it works on: the document, its timeline index, the
// magnets, the settings and the place it reads, and the subtitle file it writes and reads again.
// The editor holds one; the command line and the tests build theirs the same way.
struct TimingSession {
    // MAGNETCOUNT is the work statistics' count of snaps. FILES
    // stands in for the subtitle file where a test edits without one; without it the session writes
    // and reads the file the last load read.
    TimingSession(UserDialogs& dialogs, const Clock& clock, int64_t& magnetCount,
                  SubtitleFiles* files = nullptr)
        : Writer(Doc, dialogs, clock),
          Files(Doc, Timeline, Writer, dialogs, LoadRequest{}),
          Engine(Doc, Timeline, Magnets, Settings, Place, files != nullptr ? *files : Files, dialogs,
                 magnetCount) {}
    TimingSession(const TimingSession&) = delete;
    TimingSession& operator=(const TimingSession&) = delete;

    Document Doc;
    tle::Timeline Timeline;
    tle::Magnets Magnets;
    TimingSettings Settings;
    TimingPlace Place;
    SubtitleWriter Writer;
    DocumentFiles Files;  // the reload after joins and splits reads the file the last load read
    TimingEngine Engine;
};

}  // namespace tle
