#include "media/mpv_media_probe.h"

#include <mpv/client.h>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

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

int64_t IntProperty(mpv_handle* mpv, const char* name) {
    int64_t v = 0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_INT64, &v) < 0) return 0;
    return v;
}

bool FlagProperty(mpv_handle* mpv, const char* name) {
    int v = 0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_FLAG, &v) < 0) return false;
    return v != 0;
}

// Opens PATH in a silent player and asks ANSWER, once the file is loaded, up to 101 times 100 ms
// apart until it has one; nothing when the player cannot open the file or no answer comes.
template <typename T, typename Answer>
std::optional<T> AskOpened(const std::string& path, Answer answer) {
    MpvHandle mpv = CreateSilentPlayer();
    if (!mpv) return std::nullopt;
    // An absolute path keeps a name such as "http:x" or "-x" from reading as anything but a file.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).string();
    const char* command[] = {"loadfile", file.c_str(), nullptr};
    if (ec || mpv_command(mpv.get(), command) < 0) return std::nullopt;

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
            if (std::optional<T> a = answer(mpv.get())) return a;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> MpvMediaProbe::Duration(const std::string& path) {
    return AskOpened<double>(path, [](mpv_handle* mpv) -> std::optional<double> {
        const double d = KnownDuration(mpv);
        if (d > 0) return d;
        return std::nullopt;
    });
}

std::optional<PictureSize> MpvMediaProbe::Picture(const std::string& path) {
    bool none = false;
    auto size = AskOpened<PictureSize>(path, [&none](mpv_handle* mpv) -> std::optional<PictureSize> {
        // Once loaded the file's tracks are known: a sound file, or one whose only picture is its
        // cover, has no film picture to give.
        if (IntProperty(mpv, "current-tracks/video/id") <= 0 ||
            FlagProperty(mpv, "current-tracks/video/albumart")) {
            none = true;
            return PictureSize{};
        }
        const PictureSize s{static_cast<int>(IntProperty(mpv, "current-tracks/video/demux-w")),
                            static_cast<int>(IntProperty(mpv, "current-tracks/video/demux-h"))};
        if (s.Width > 0 && s.Height > 0) return s;
        none = true;  // a stream that gives no size
        return PictureSize{};
    });
    if (none) return std::nullopt;
    return size;
}

}  // namespace tle
