#include "media/mpv_video_player.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tle {

namespace {

constexpr size_t kAlign = 64;  // libmpv's fast paths want rows and the start on 64 bytes
constexpr double kLoadWaitSeconds = 10;

const char* const kOptions[][2] = {
    {"vo", "libmpv"},
    {"hwdec", "no"},
    {"aid", "no"},
    {"ao", "null"},
    {"sid", "no"},
    {"sub-auto", "no"},
    {"audio-file-auto", "no"},
    {"pause", "yes"},
    {"keep-open", "always"},
    {"idle", "yes"},
    {"hr-seek", "yes"},
    {"video-timing-offset", "0"},
    {"terminal", "no"},
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"osd-level", "0"},
    {"load-unsafe-playlists", "no"},
};

// Tags of what the player watches and asks for, in libmpv's replies.
enum : uint64_t { kTimePos = 1, kPause = 2, kFirstSeek = 16 };
// A seek that libmpv never reports finished (a broken stream) stops hiding the position.
constexpr auto kSeekPatience = std::chrono::seconds(2);

bool NothingToPlay(const mpv_event* event) {
    const auto* end = static_cast<const mpv_event_end_file*>(event->data);
    return end != nullptr && end->reason == MPV_END_FILE_REASON_ERROR &&
           end->error == MPV_ERROR_NOTHING_TO_PLAY;
}

}  // namespace

MpvVideoPlayer::~MpvVideoPlayer() {
    Close();
}

void MpvVideoPlayer::OnUpdate(void* self) {
    auto* player = static_cast<MpvVideoPlayer*>(self);
    player->m_frameDue = true;
    std::lock_guard lock(player->m_notifyMutex);
    if (player->m_notify) player->m_notify();
}

void MpvVideoPlayer::SetFrameNotifier(std::function<void()> notify) {
    std::lock_guard lock(m_notifyMutex);
    m_notify = std::move(notify);
}

bool MpvVideoPlayer::Open(const std::string& path) {
    Close();
    // libmpv refuses to start unless numbers are read the C way.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric == nullptr || std::strcmp(numeric, "C") != 0) std::setlocale(LC_NUMERIC, "C");
    // An absolute path keeps a name such as "http:x" or "-x" from reading as anything but a file.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).string();
    if (ec || path.empty()) return false;

    m_mpv = mpv_create();
    if (m_mpv == nullptr) return false;
    for (const auto& o : kOptions)
        mpv_set_option_string(m_mpv, o[0], o[1]);
    char swApi[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, swApi}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_initialize(m_mpv) < 0 || mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        Close();
        return false;
    }
    mpv_render_context_set_update_callback(m_render, &MpvVideoPlayer::OnUpdate, this);
    Observe();
    const char* load[] = {"loadfile", file.c_str(), nullptr};
    if (mpv_command(m_mpv, load) < 0 || !WaitUntilLoaded(file)) {
        Close();
        return false;
    }
    m_frameRate = DoubleProperty("container-fps");
    return true;
}

bool MpvVideoPlayer::WaitUntilLoaded(const std::string& file) {
    bool retryWithSound = true;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(kLoadWaitSeconds);
    while (Clock::now() < deadline) {
        const mpv_event* event = mpv_wait_event(m_mpv, 0.1);
        Take(*event);
        if (event->event_id == MPV_EVENT_FILE_LOADED) return true;
        if (event->event_id == MPV_EVENT_END_FILE) {
            if (!NothingToPlay(event) || !retryWithSound) return false;
            // A sound file has no picture: its sound track is taken instead, heard by no one.
            retryWithSound = false;
            mpv_set_property_string(m_mpv, "mute", "yes");
            mpv_set_property_string(m_mpv, "aid", "auto");
            const char* load[] = {"loadfile", file.c_str(), nullptr};
            if (mpv_command(m_mpv, load) < 0) return false;
        }
    }
    // Still loading: the caller goes on asking for the length.
    return true;
}

void MpvVideoPlayer::Observe() {
    m_announced = {};
    mpv_observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kPause, "pause", MPV_FORMAT_FLAG);
}

void MpvVideoPlayer::Pump() const {
    if (m_mpv == nullptr) return;
    for (const mpv_event* e = mpv_wait_event(m_mpv, 0); e->event_id != MPV_EVENT_NONE;
         e = mpv_wait_event(m_mpv, 0))
        Take(*e);
}

void MpvVideoPlayer::Take(const mpv_event& event) const {
    Announced& a = m_announced;
    if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
        const auto* p = static_cast<const mpv_event_property*>(event.data);
        if (p == nullptr || p->data == nullptr) return;
        if (event.reply_userdata == kTimePos && p->format == MPV_FORMAT_DOUBLE) {
            const double v = *static_cast<const double*>(p->data);
            if (std::isfinite(v)) a.Position = v;
        } else if (event.reply_userdata == kPause && p->format == MPV_FORMAT_FLAG) {
            a.Paused = *static_cast<const int*>(p->data) != 0 ? 1 : 0;
        }
    } else if (event.event_id == MPV_EVENT_COMMAND_REPLY && event.reply_userdata == a.LastSeek) {
        // Positions announced from now on no longer come from before the seek, once it has run.
        a.SeekQueued = true;
        if (event.error < 0) a.Seeking = false;
    } else if (event.event_id == MPV_EVENT_PLAYBACK_RESTART && a.SeekQueued) {
        a.Seeking = false;
    }
}

void MpvVideoPlayer::Close() {
    // The render context goes first: libmpv requires it before the player is destroyed.
    if (m_render != nullptr) mpv_render_context_free(m_render);
    m_render = nullptr;
    if (m_mpv != nullptr) mpv_terminate_destroy(m_mpv);
    m_mpv = nullptr;
    m_frameDue = false;
    m_frameRate = 0;
    m_frame = {};
    m_storage.clear();
    m_storage.shrink_to_fit();
}

double MpvVideoPlayer::DoubleProperty(const char* name) const {
    double value = 0;
    if (m_mpv == nullptr || mpv_get_property(m_mpv, name, MPV_FORMAT_DOUBLE, &value) < 0) return 0;
    return std::isfinite(value) ? value : 0;
}

int MpvVideoPlayer::IntProperty(const char* name) const {
    int64_t value = 0;
    if (m_mpv == nullptr || mpv_get_property(m_mpv, name, MPV_FORMAT_INT64, &value) < 0) return 0;
    return static_cast<int>(value);
}

double MpvVideoPlayer::DurationSeconds() const {
    return DoubleProperty("duration");
}

// A media still loading when it was opened tells its rate a little later.
double MpvVideoPlayer::FrameRate() const {
    if (m_frameRate <= 0) m_frameRate = DoubleProperty("container-fps");
    return m_frameRate;
}

// The displayed size, so that a film with non-square pixels keeps its shape; before the first
// frame is decoded the container's figure stands in.
int MpvVideoPlayer::SourceWidth() const {
    const int w = IntProperty("video-params/dw");
    return w > 0 ? w : IntProperty("dwidth");
}

int MpvVideoPlayer::SourceHeight() const {
    const int h = IntProperty("video-params/dh");
    return h > 0 ? h : IntProperty("dheight");
}

// The position of the picture on show, as libmpv last announced it; while a seek runs, its target.
double MpvVideoPlayer::PositionSeconds() const {
    if (m_mpv == nullptr) return 0;
    Pump();
    Announced& a = m_announced;
    if (a.Seeking && std::chrono::steady_clock::now() > a.SeekDeadline) a.Seeking = false;
    return a.Seeking ? a.SeekTarget : a.Position;
}

void MpvVideoPlayer::Seek(double seconds) {
    if (m_mpv == nullptr || !std::isfinite(seconds)) return;
    // libmpv shows the first frame at or after the target, so aim at the start of the frame
    // that covers the time; its own few milliseconds of slack absorb rounded timestamps.
    const double fps = FrameRate();
    double target = std::max(seconds, 0.0);
    if (fps > 0) target = std::floor(target * fps + 1e-6) / fps;
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", target);
    Announced& a = m_announced;
    a.LastSeek = std::max<uint64_t>(a.LastSeek + 1, kFirstSeek);
    a.SeekQueued = false;
    a.Seeking = true;
    a.SeekTarget = target;
    a.SeekDeadline = std::chrono::steady_clock::now() + kSeekPatience;
    const char* argv[] = {"seek", text, "absolute+exact", nullptr};
    mpv_command_async(m_mpv, a.LastSeek, argv);
}

void MpvVideoPlayer::Play() {
    SetPaused(false);
}

void MpvVideoPlayer::Pause() {
    SetPaused(true);
}

// Asked only when it changes anything, as the ticks ask for it many times a second.
void MpvVideoPlayer::SetPaused(bool paused) {
    if (m_mpv == nullptr) return;
    Pump();
    if (m_announced.Paused == (paused ? 1 : 0)) return;
    m_announced.Paused = paused ? 1 : 0;
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_mpv, kPause, "pause", MPV_FORMAT_FLAG, &flag);
}

// Asked only when it changes, as the ticks set it many times a second.
void MpvVideoPlayer::SetSpeed(double factor) {
    if (m_mpv == nullptr || !std::isfinite(factor) || factor <= 0) return;
    if (std::abs(factor - m_announced.Speed) < 1e-4) return;
    m_announced.Speed = factor;
    mpv_set_property_async(m_mpv, 0, "speed", MPV_FORMAT_DOUBLE, &factor);
}

void MpvVideoPlayer::SetMuted(bool muted) {
    if (m_mpv != nullptr) mpv_set_property_string(m_mpv, "mute", muted ? "yes" : "no");
}

bool MpvVideoPlayer::RenderFrame(int width, int height) {
    if (m_render == nullptr || width <= 0 || height <= 0) return false;
    // The queue is emptied here too, so that it never fills while nothing asks for the position.
    Pump();
    const bool due =
        m_frameDue.exchange(false) && (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) != 0;
    const bool resized = width != m_frame.Width || height != m_frame.Height;
    if (!due && !resized) return false;
    const size_t stride = (static_cast<size_t>(width) * 4 + kAlign - 1) / kAlign * kAlign;
    const size_t bytes = stride * static_cast<size_t>(height) + kAlign;
    if (m_storage.size() != bytes) m_storage.assign(bytes, 0);
    const size_t offset = (kAlign - reinterpret_cast<uintptr_t>(m_storage.data()) % kAlign) % kAlign;
    uint8_t* pixels = m_storage.data() + offset;
    int size[2] = {width, height};
    char format[] = "bgr0";
    size_t strideArg = stride;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &strideArg},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(m_render, params) < 0) return false;
    m_frame = {width, height, stride, pixels};
    return true;
}

VideoFrame MpvVideoPlayer::Frame() const {
    return m_frame;
}

}  // namespace tle
