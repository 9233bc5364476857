#pragma once

#include "platform/picture_frames.h"
#include "platform/process_runner.h"

#include <vector>

namespace tle {

// The picture through ffprobe (its frame rate and length) and ffmpeg (every frame, scaled down,
// at a constant rate), read from a private pipe as ffmpeg writes it.
class FfmpegPictureFrames final : public PictureFrames {
public:
    explicit FfmpegPictureFrames(ProcessRunner& runner) : m_runner(runner) {}
    PictureOutcome Decode(const std::string& path, int width, int height,
                          const std::function<void(const FilmPicture&)>& onStart,
                          const std::function<bool(const uint8_t* rgb)>& onFrame,
                          std::string& error) override;
    bool LeavesFramesOut() const override { return true; }
    PictureOutcome DecodeQuickly(const std::string& path, int width, int height,
                                 const std::function<void(const FilmPicture&)>& onStart,
                                 const std::function<bool(const uint8_t* rgb)>& onFrame,
                                 std::string& error) override;
    PictureOutcome DecodeSpan(const std::string& path, int width, int height, const FilmPicture& picture,
                              int64_t first, int64_t count,
                              const std::function<bool(const uint8_t* rgb)>& onFrame,
                              std::string& error) override;

private:
    PictureOutcome Probe(const std::string& path, FilmPicture& picture, std::string& rate,
                         std::string& error);
    PictureOutcome DecodeAll(const std::string& path, int width, int height, bool quickly,
                             const std::function<void(const FilmPicture&)>& onStart,
                             const std::function<bool(const uint8_t* rgb)>& onFrame, std::string& error);
    PictureOutcome Run(const std::vector<std::string>& args, int width, int height,
                       const std::function<bool(const uint8_t* rgb)>& onFrame, std::string& error);

    ProcessRunner& m_runner;
};

// The frame rate ffprobe gives ("24000/1001") as one frame's duration in ms; 0 when it names none.
double FrameMsOfRate(const std::string& rate);

}  // namespace tle
