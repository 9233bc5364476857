#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tle {

// What a film's picture is made of, learnt before its frames are decoded.
struct FilmPicture {
    double FrameMs = 0;  // one frame's duration; frames are counted at this constant rate
    double Seconds = 0;  // the film's length, 0 when unknown
    // The frame on the film's grid (frame K begins at K x FrameMs from the film's start) that the
    // first decoded frame is: above 0 when the picture starts whole frames after the film.
    int64_t FirstFrame = 0;
    // Seconds from the film's start to its first decoded frame (for finding a frame again).
    double StartSeconds = 0;
};

enum class PictureOutcome {
    Done,       // every frame was handed over
    NoPicture,  // the media has no moving picture (a sound file, a cover picture)
    Stopped,    // the frame callback asked to stop
    Failed,     // the decoder could not be started or failed; ERROR says why
};

// Decodes every frame of a film's picture, scaled down, in order, at the picture's constant rate:
// decoded frame N is frame FirstFrame + N of the film's grid.
class PictureFrames {
public:
    virtual ~PictureFrames() = default;
    // Calls ONSTART once with what the picture is, then ONFRAME with each frame (WIDTH x HEIGHT
    // pixels of RGB, three bytes each) until the film ends or ONFRAME returns false.
    virtual PictureOutcome Decode(const std::string& path, int width, int height,
                                  const std::function<void(const FilmPicture&)>& onStart,
                                  const std::function<bool(const uint8_t* rgb)>& onFrame,
                                  std::string& error) = 0;

    // Whether DecodeQuickly leaves frames out (else it decodes every frame, as Decode).
    virtual bool LeavesFramesOut() const { return false; }

    // As Decode, but the decoder may leave out the frames that no other frame is decoded from
    // (cheaper: most of a film's frames are); a frame left out repeats the one before it, so that
    // frame N is still frame N. By default every frame is decoded.
    virtual PictureOutcome DecodeQuickly(const std::string& path, int width, int height,
                                         const std::function<void(const FilmPicture&)>& onStart,
                                         const std::function<bool(const uint8_t* rgb)>& onFrame,
                                         std::string& error) {
        return Decode(path, width, height, onStart, onFrame, error);
    }

    // Decoded frames FIRST to FIRST + COUNT - 1 of the film PICTURE describes (as Decode gave it),
    // every one of them, to ONFRAME. By default the film is decoded from its start.
    virtual PictureOutcome DecodeSpan(const std::string& path, int width, int height,
                                      const FilmPicture& picture, int64_t first, int64_t count,
                                      const std::function<bool(const uint8_t* rgb)>& onFrame,
                                      std::string& error) {
        (void)picture;
        int64_t n = 0;
        const PictureOutcome outcome = Decode(
            path, width, height, [](const FilmPicture&) {},
            [&](const uint8_t* rgb) {
                if (n >= first && !onFrame(rgb)) return false;
                return ++n < first + count;
            },
            error);
        return outcome == PictureOutcome::Stopped && n >= first + count ? PictureOutcome::Done : outcome;
    }
};

}  // namespace tle
