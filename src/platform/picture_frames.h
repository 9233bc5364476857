#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tle {

// What a film's picture is made of, learnt before its frames are decoded.
struct FilmPicture {
    double FrameMs = 0;  // one frame's duration; frames are counted at this constant rate
    double Seconds = 0;  // the film's length, 0 when unknown
};

enum class PictureOutcome {
    Done,       // every frame was handed over
    NoPicture,  // the media has no moving picture (a sound file, a cover picture)
    Stopped,    // the frame callback asked to stop
    Failed,     // the decoder could not be started or failed; ERROR says why
};

// Decodes every frame of a film's picture, scaled down, in order: frame K begins at K x FrameMs.
class PictureFrames {
public:
    virtual ~PictureFrames() = default;
    // Calls ONSTART once with what the picture is, then ONFRAME with each frame (WIDTH x HEIGHT
    // pixels of RGB, three bytes each) until the film ends or ONFRAME returns false.
    virtual PictureOutcome Decode(const std::string& path, int width, int height,
                                  const std::function<void(const FilmPicture&)>& onStart,
                                  const std::function<bool(const uint8_t* rgb)>& onFrame,
                                  std::string& error) = 0;
};

}  // namespace tle
