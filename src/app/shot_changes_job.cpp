/*
 * Runs one search at a time on a worker thread, which reports progress through an atomic and
 * leaves its result under a mutex for the owner to collect. Stopping is cooperative: the worker
 * reads the flag when it next reports progress.
 */
#include "app/shot_changes_job.h"

#include <algorithm>
#include <cmath>

namespace tle {

void ShotChangesJob::Start(PictureFrames& frames, const std::string& media, const std::string& shotsFile) {
    Stop();
    m_stop = false;
    m_done = 0;
    m_running = true;
    // FRAMES is held by reference and must outlive the thread; the two strings are copied.
    m_thread = std::thread([this, &frames, media, shotsFile] {
        FilmShotChanges found = ShotChangesOfFilm(frames, media, shotsFile, [this](double done) {
            m_done = done;
            return !m_stop.load();
        });
        std::lock_guard<std::mutex> hold(m_mutex);
        m_result = std::move(found);
    });
}

void ShotChangesJob::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    m_running = false;
    // Dropped only after the join, so a result stored at the last moment goes too.
    std::lock_guard<std::mutex> hold(m_mutex);
    m_result.reset();
}

std::optional<FilmShotChanges> ShotChangesJob::TakeResult() {
    std::optional<FilmShotChanges> taken;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        taken.swap(m_result);
    }
    if (taken) {
        if (m_thread.joinable()) m_thread.join();
        m_running = false;
    }
    return taken;
}

void ShotChangesJob::Wait() {
    if (m_thread.joinable()) m_thread.join();
}

std::string ShotSearchTip(double done) {
    const int percent = std::clamp(static_cast<int>(std::floor(done * 100)), 0, 100);
    return "正在检测镜头切换… " + std::to_string(percent) + "%";
}

}  // namespace tle
