#include "audio/shot_detection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace tle {

namespace {

constexpr int kPixels = kShotPictureWidth * kShotPictureHeight;
constexpr int kBins = 32;

// The largest of VALUES once the SKIP largest are left out; 0 when there are no more.
double Largest(std::vector<double>& values, int skip) {
    if (static_cast<int>(values.size()) <= skip) return 0;
    std::nth_element(values.begin(), values.begin() + skip, values.end(), std::greater<>());
    return values[static_cast<size_t>(skip)];
}

}  // namespace

ShotDetector::ShotDetector(ShotDetectionTuning tuning) : m_tuning(tuning) {}

ShotDetector::Frame ShotDetector::Describe(const uint8_t* rgb) {
    Frame f;
    f.luma.resize(kPixels);
    f.histogram.assign(3 * kBins, 0);
    for (int i = 0; i < kPixels; ++i) {
        const uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        f.luma[static_cast<size_t>(i)] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
        ++f.histogram[r >> 3];
        ++f.histogram[kBins + (g >> 3)];
        ++f.histogram[2 * kBins + (b >> 3)];
    }
    return f;
}

ShotDetector::Change ShotDetector::Between(const Frame& a, const Frame& b) {
    int64_t pixels = 0;
    for (int i = 0; i < kPixels; ++i)
        pixels += std::abs(int{a.luma[static_cast<size_t>(i)]} - int{b.luma[static_cast<size_t>(i)]});
    // The colour histograms' earth mover's distance, channel by channel: how far the colours moved,
    // so that a slight shift (grain, a dissolve's step) stays slight however the bins fall.
    int64_t colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        int64_t runA = 0, runB = 0;
        for (int bin = 0; bin + 1 < kBins; ++bin) {
            const auto i = static_cast<size_t>(channel * kBins + bin);
            runA += a.histogram[i];
            runB += b.histogram[i];
            colour += std::abs(runA - runB);
        }
    }
    return {static_cast<double>(pixels) / (255.0 * kPixels),
            static_cast<double>(colour) / (3.0 * (kBins - 1) * kPixels)};
}

const ShotDetector::Frame& ShotDetector::FrameAt(int64_t frame) const {
    return m_window[static_cast<size_t>(frame - m_windowStart)];
}

const ShotDetector::Change& ShotDetector::ChangeAt(int64_t frame) const {
    return m_changes[static_cast<size_t>(frame - m_windowStart)];
}

void ShotDetector::AddFrame(const uint8_t* rgb) {
    Frame f = Describe(rgb);
    m_changes.push_back(m_window.empty() ? Change{} : Between(m_window.back(), f));
    m_window.push_back(std::move(f));
    ++m_frames;
    JudgeReady(false);
    // Keep what judging the next frame needs: its neighbourhood before it and the flash look-back.
    const int64_t keepFrom = m_judged - std::max(m_tuning.Neighbourhood, 1) - 1;
    while (m_windowStart < keepFrom) {
        m_window.pop_front();
        m_changes.pop_front();
        ++m_windowStart;
    }
}

void ShotDetector::Finish() {
    JudgeReady(true);
}

void ShotDetector::JudgeReady(bool ended) {
    const int64_t ahead = std::max(m_tuning.Neighbourhood, m_tuning.FlashFrames);
    while (m_judged < m_frames && (ended || m_judged + ahead < m_frames)) {
        if (IsCut(m_judged)) m_cuts.push_back(m_judged);
        ++m_judged;
    }
}

bool ShotDetector::IsCut(int64_t frame) const {
    const Change& c = ChangeAt(frame);
    const bool pixelsBig = c.pixels >= m_tuning.MinPixelChange;
    const bool colourBig = c.colour >= m_tuning.MinColourChange;
    if (!pixelsBig && !colourBig) return false;
    // The changes around the frame, each measure on its own. The frame after a cut may still change
    // much (a picture settling, a shot that begins in motion) and does not count against it; the
    // frames just before and after that must change little (a dissolve changes every one of its
    // frames). Farther away, the two largest changes may be a flash's way in and out.
    Change near;
    std::vector<double> pixelsFar, colourFar;
    const int64_t first =
        std::max<int64_t>(std::max<int64_t>(1, m_windowStart + 1), frame - m_tuning.Neighbourhood);
    const int64_t last = std::min(m_frames - 1, frame + m_tuning.Neighbourhood);
    for (int64_t n = first; n <= last; ++n) {
        if (n == frame || n == frame + 1) continue;
        const Change& other = ChangeAt(n);
        if (n == frame - 1 || n == frame + 2) {
            near.pixels = std::max(near.pixels, other.pixels);
            near.colour = std::max(near.colour, other.colour);
        } else {
            pixelsFar.push_back(other.pixels);
            colourFar.push_back(other.colour);
        }
    }
    const Change around{std::max(near.pixels, Largest(pixelsFar, m_tuning.IgnoredLargest)),
                        std::max(near.colour, Largest(colourFar, m_tuning.IgnoredLargest))};
    const double ratio = m_tuning.LocalPeakRatio;
    const bool pixelPeak = pixelsBig && c.pixels >= ratio * around.pixels;
    const bool colourPeak = colourBig && c.colour >= ratio * around.colour;
    if (!pixelPeak && !colourPeak) return false;
    // A flash: a picture from just before the change comes back, in brightness and in colour,
    // within a few frames (the frame after a flash is the way back, not a cut either).
    const int span = m_tuning.FlashFrames;
    for (int64_t j = frame - 1; j >= frame - span && j >= m_windowStart; --j) {
        for (int64_t k = frame + (j == frame - 1 ? 1 : 0); k <= j + span + 1 && k < m_frames; ++k) {
            const Change back = Between(FrameAt(j), FrameAt(k));
            if (back.pixels < m_tuning.FlashReturn * c.pixels &&
                back.colour < m_tuning.FlashReturn * c.colour)
                return false;
        }
    }
    return true;
}

}  // namespace tle

namespace tle {

ShotDetectionResult DetectShotChanges(PictureFrames& frames, const std::string& path,
                                      const std::function<bool(double done)>& progress) {
    ShotDetectionResult result;
    ShotDetector detector;
    FilmPicture picture;
    int64_t expected = 0;
    int64_t nextReport = 0;
    const auto onStart = [&](const FilmPicture& p) {
        picture = p;
        expected = p.Seconds > 0 ? static_cast<int64_t>(p.Seconds * 1000.0 / p.FrameMs) : 0;
    };
    const auto onFrame = [&](const uint8_t* rgb) {
        detector.AddFrame(rgb);
        if (detector.FramesSeen() < nextReport) return true;
        nextReport = detector.FramesSeen() + 50;
        const double done =
            expected > 0 ? std::min(1.0, static_cast<double>(detector.FramesSeen()) / expected) : 0;
        return progress(done);
    };
    result.Outcome =
        frames.Decode(path, kShotPictureWidth, kShotPictureHeight, onStart, onFrame, result.Error);
    if (result.Outcome != PictureOutcome::Done) return result;
    detector.Finish();
    result.Shots.FrameMs = picture.FrameMs;
    for (int64_t frame : detector.Cuts())
        result.Shots.Shots.push_back(
            std::llround(static_cast<double>(frame + picture.FirstFrame) * picture.FrameMs));
    progress(1.0);
    return result;
}

}  // namespace tle
