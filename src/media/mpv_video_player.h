#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/video_player.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

namespace tle {

// One rendered picture: 4 bytes a pixel in the order blue, green, red, unused (the layout of a
// 32-bit 0xffRRGGBB word on little-endian machines).
struct VideoFrame {
    int Width = 0;
    int Height = 0;
    size_t Stride = 0;
    const uint8_t* Pixels = nullptr;
};

// The picture of the open media from libmpv, rendered in software into plain bytes. libmpv
// decodes on its own threads; it announces a new frame through the notifier, and the window's
// thread then calls RenderFrame and paints Frame().
class MpvVideoPlayer final : public VideoPlayer {
public:
    MpvVideoPlayer() = default;
    MpvVideoPlayer(const MpvVideoPlayer&) = delete;
    MpvVideoPlayer& operator=(const MpvVideoPlayer&) = delete;
    ~MpvVideoPlayer() override;

    bool Open(const std::string& path) override;
    void Close() override;
    double DurationSeconds() const override;
    double FrameRate() const override;
    int SourceWidth() const override;
    int SourceHeight() const override;
    double PositionSeconds() const override;
    void Seek(double seconds) override;
    void Play() override;
    void Pause() override;
    void SetMuted(bool muted) override;
    void SetSpeed(double factor) override;

    // Called on a libmpv thread whenever a frame is due; it may only post to the window's thread.
    void SetFrameNotifier(std::function<void()> notify);
    // On the window's thread: draws the current picture at WIDTH x HEIGHT (bars keep its shape)
    // when a new one is due or the size changed. True when Frame() changed.
    bool RenderFrame(int width, int height);
    VideoFrame Frame() const;
    bool IsOpen() const { return m_mpv != nullptr; }

private:
    static void OnUpdate(void* self);
    bool WaitUntilLoaded(const std::string& file);
    void Observe();
    // Takes what libmpv has announced, never waiting for it.
    void Pump() const;
    void Take(const ::mpv_event& event) const;
    void SetPaused(bool paused);
    double DoubleProperty(const char* name) const;
    int IntProperty(const char* name) const;

    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    std::mutex m_notifyMutex;
    std::function<void()> m_notify;
    std::atomic<bool> m_frameDue{false};
    std::vector<uint8_t> m_storage;
    VideoFrame m_frame;
    // Read once the media is known: every seek needs it, and libmpv is asked for it only then.
    mutable double m_frameRate = 0;
    // What libmpv last announced of the position and the pause. The window's thread also renders,
    // and a synchronous request from it could wait for a core that waits for that very render:
    // the playback ticks read these instead and ask for changes without waiting.
    struct Announced {
        double Position = 0;
        int Paused = -1;  // unknown until announced or asked for
        double Speed = 1;
        uint64_t LastSeek = 0;
        bool SeekQueued = true;  // libmpv has taken the last seek
        bool Seeking = false;    // reports the seek's target until libmpv has finished it
        double SeekTarget = 0;
        std::chrono::steady_clock::time_point SeekDeadline{};
    };
    mutable Announced m_announced;
};

}  // namespace tle
