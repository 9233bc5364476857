#pragma once

#include <string>

namespace tle {

// The picture of the open media. Created when editing starts and destroyed when it ends; the
// adapter draws into the window's video area. Every query answers 0 until the media reports it.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // Loads PATH paused on its first frame; false when the player cannot take it at all.
    virtual bool Open(const std::string& path) = 0;
    // Releases the media; harmless when nothing is open.
    virtual void Close() = 0;
    virtual double DurationSeconds() const = 0;
    // Frames per second as encoded in the file, 0 when it gives none.
    virtual double FrameRate() const = 0;
    virtual int SourceWidth() const = 0;
    virtual int SourceHeight() const = 0;
    virtual double PositionSeconds() const = 0;
    virtual void Seek(double seconds) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // How fast the picture runs while playing, 1 being its own speed.
    virtual void SetSpeed(double factor) = 0;
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace tle
