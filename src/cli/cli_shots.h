#pragma once

#include <optional>
#include <string>

#include "document/shot_list.h"
#include "files/media_files.h"
#include "files/settings.h"
#include "timing/shot_changes.h"

namespace tle::cli {

// The film's shot changes, from its companion or found now (a progress bar on a terminal unless
// QUIET). Nothing
// when they cannot be had; the reason is on stderr.
std::optional<ShotChanges> ShotChangesForCli(const OpenFiles& files, bool quiet);
// {"frame_ms": F, "shots": [MS, ...]}
std::string ShotsJson(const ShotChanges& shots);
// How --shots snaps: the settings file's zone, gap and frame alignment, snapping on.
ShotSnapSettings ShotSnapSettingsForCli(const Settings& settings);

}  // namespace tle::cli
