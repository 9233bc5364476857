#include "media/mpv_media_probe.h"

#include <mpv/client.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tle {
namespace {

struct MpvDeleter {
    void operator()(mpv_handle* h) const { mpv_terminate_destroy(h); }
};
using MpvHandle = std::unique_ptr<mpv_handle, MpvDeleter>;

MpvHandle CreateSilentPlayer() {
    // libmpv refuses to start unless numbers are read the C way. The program sets this once at
    // start; changing it here, perhaps off the window's thread, is only a fallback.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric == nullptr || std::strcmp(numeric, "C") != 0) std::setlocale(LC_NUMERIC, "C");
    MpvHandle mpv(mpv_create());
    if (!mpv) return nullptr;
    const char* options[][2] = {{"vo", "null"},
                                {"ao", "null"},
                                {"pause", "yes"},
                                {"terminal", "no"},
                                {"config", "no"},
                                {"load-scripts", "no"},
                                {"ytdl", "no"},
                                {"osc", "no"},
                                {"sub-auto", "no"},
                                {"audio-file-auto", "no"},
                                {"input-default-bindings", "no"},
                                {"idle", "yes"},
                                {"load-unsafe-playlists", "no"}};
    for (const auto& o : options)
        mpv_set_option_string(mpv.get(), o[0], o[1]);
    if (mpv_initialize(mpv.get()) < 0) return nullptr;
    return mpv;
}

double KnownDuration(mpv_handle* mpv) {
    double d = 0;
    if (mpv_get_property(mpv, "duration", MPV_FORMAT_DOUBLE, &d) < 0) return 0;
    return d;
}

}  // namespace

std::optional<double> MpvMediaProbe::Duration(const std::string& path) {
    MpvHandle mpv = CreateSilentPlayer();
    if (!mpv) return std::nullopt;
    // An absolute path keeps a name such as "http:x" or "-x" from reading as anything but a file.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).string();
    const char* command[] = {"loadfile", file.c_str(), nullptr};
    if (ec || mpv_command(mpv.get(), command) < 0) return std::nullopt;

    // Up to 101 looks, 100 ms apart, as the player reports the length once the file is open.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(10100);
    bool loaded = false;
    while (Clock::now() < deadline) {
        const mpv_event* event = mpv_wait_event(mpv.get(), 0.1);
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR || !loaded) return std::nullopt;
        }
        if (event->event_id == MPV_EVENT_FILE_LOADED) loaded = true;
        if (loaded) {
            const double d = KnownDuration(mpv.get());
            if (d > 0) return d;
        }
    }
    return std::nullopt;
}

}  // namespace tle
