#pragma once

#include <cstdio>

#include "cli/cli.h"
#include "document/subtitle_writer.h"

namespace tle::cli {

// A command reads the subtitle file, works on it and writes it. When another program changed the
// file in between, the write leaves that version alone (the writer is told not to ask); the command
// then runs again on the file as it is now, so that neither change is lost.
inline constexpr int kRedoRounds = 20;

// After kRedoRounds rounds that each found another version: the exit status, told on stderr.
inline int KeptChangingMeanwhile(const Document& doc) {
    std::fprintf(stderr, "tarvik-cli: %s keeps being changed by another program; nothing was written\n",
                 doc.SubFileName.c_str());
    return kExitFailed;
}

// WORK reads, works and writes, and returns the exit status.
template <typename Work>
int RedoWhileChangedMeanwhile(SubtitleWriter& writer, const Document& doc, Work work) {
    writer.SetAskAboutOtherVersion(false);
    for (int round = 1;; ++round) {
        const int status = work();
        if (!writer.OtherVersionFound()) return status;
        if (round == kRedoRounds) return KeptChangingMeanwhile(doc);
    }
}

}  // namespace tle::cli
