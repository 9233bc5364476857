#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "document/subtitle_reader.h"
#include "files/media_files.h"
#include "files/settings.h"

namespace tle::cli {

// The options of every command that reads the subtitle file beside MEDIA (--layer, --min-time,
// --subcurr, --settings, --play-res, --code-page), together with the command's own EXTRA ones.
std::map<std::string, int> DocumentOptionSpec(std::map<std::string, int> extra = {});

// What those options and the settings file make of a run: the load the editor would ask for.
struct DocumentOptions {
    OpenFiles files;              // the media and its companion names
    Settings settings;            // the user's settings file, or the one --settings names
    int minTime = 0;              // TrackBarMinTime position, after --min-time
    std::string layerText = "0";  // the layer field as given
    LoadRequest request;
    bool playResGiven = false;  // --play-res names the size of a new ASS file
};

// The film's picture size as the play resolution of an ASS file the run makes, unless --play-res
// gave one (a film without a picture leaves the header as drawn).
void TakeFilmsPictureSize(DocumentOptions& options);

// The film's files as the editor finds them: companions beside it, or in the user's cache when its
// folder cannot be written; the subtitle of such a film then goes to the folder the editor last
// chose for them (SETTINGSFILE's), else the home folder, with a note on stderr. Nothing when the
// subtitle could not be moved there (told).
std::optional<OpenFiles> FilmFiles(const std::string& media, const std::filesystem::path& settingsFile);

// Reads MEDIA (the first of exactly POSITIONALS positional arguments), the settings file and the
// shared options of PARSED into OUT. Returns the exit status of a usage error, or nothing.
std::optional<int> ReadDocumentOptions(const ParsedArgs& parsed, size_t positionals, DocumentOptions& out);

}  // namespace tle::cli
