#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "audio/shot_file.h"
#include "platform/picture_frames.h"

namespace tle {

// Finds a film's shot changes on a thread of its own while the window goes on editing: the
// window's tick asks how far it is and takes the result when it is there.
class ShotChangesJob {
public:
    ShotChangesJob() = default;
    ~ShotChangesJob() { Stop(); }
    ShotChangesJob(const ShotChangesJob&) = delete;
    ShotChangesJob& operator=(const ShotChangesJob&) = delete;

    // Stops any search under way and starts one for MEDIA with its companion SHOTSFILE.
    void Start(PictureFrames& frames, const std::string& media, const std::string& shotsFile);
    // Asks the search to stop and waits for it; its result is dropped.
    void Stop();
    // True from Start until the result has been taken (or the search stopped).
    bool Running() const { return m_running; }
    // The share done, 0..1.
    double Done() const { return m_done.load(); }
    // The result once the search has ended; nothing before (and after it was taken).
    std::optional<FilmShotChanges> TakeResult();
    // Waits for the search to end (for the command line and the tests).
    void Wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_done{0};
    bool m_running = false;
    std::mutex m_mutex;
    std::optional<FilmShotChanges> m_result;
};

// The tips line while the search runs: "正在检测镜头切换… 37%".
std::string ShotSearchTip(double done);

}  // namespace tle
