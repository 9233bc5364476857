#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/speech_boundaries.h"
#include "document/document.h"
#include "platform/speech_synthesizer.h"

namespace tle {

// A line without a real timing: parked at ParkingTime or later.
bool IsParked(const TSub& sub);

// The voice a line is spoken with: Mandarin ("cmn") when its text holds a CJK ideograph, CHOSEN
// otherwise ("en" when the user chose none).
std::string SpeechLanguageOf(const std::string& text, const std::string& chosen);

// The words of a subtitle as a speech engine should read them: line breaks and hard spaces as
// spaces, override blocks left out.
std::string SpokenText(const std::string& dialogue);

// The film's conditioned sound.
struct FilmSound {
    FrameReader read;
    int channels = 0;
    int rate = 0;
    size_t frames = 0;
};

// What the auto-timing works with besides the sound.
struct AutoTimingRequest {
    std::vector<TSub> subs;           // the edited layer, ascending TimeIn
    std::vector<uint8_t> magnetsIn;   // one strength a point, as editing has them
    std::vector<uint8_t> magnetsOut;  // likewise, already moved later by the out-point delay
    int outDelay = 0;                 // that delay, in points
    Centis minDuration = 30;
    Centis mediaLength = 0;       // points of sound
    std::string language = "en";  // for lines without CJK ideographs
};

struct AutoTimingResult {
    bool finished = false;       // false: stopped on request, nothing to apply
    std::vector<TSub> subs;      // the request's lines with the parked ones timed
    std::vector<size_t> timed;   // indexes of the lines given times
    std::vector<size_t> unsure;  // of those, the ones whose place is doubtful
};

// Called with the share done (0 to 100) now and then; answering false stops the work.
using AutoTimingProgress = std::function<bool(int percent)>;

// Places every parked line, in order, onto the speech between the timed lines around it (which
// never move): each is spoken by SYNTH to learn how long it lasts, the lines are laid onto the
// film's stretches of speech by their lengths and the pauses between them, and each line's in- and
// out-point then snaps to the nearest speech boundary.
AutoTimingResult AutoTime(const AutoTimingRequest& request, const FilmSound& sound, SpeechSynthesizer& synth,
                          const AutoTimingProgress& progress = {});

}  // namespace tle
