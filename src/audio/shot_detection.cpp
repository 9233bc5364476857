#include "audio/shot_detection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

double ShotDetector::ChangeBetween(const uint8_t* a, const uint8_t* b) {
    const Change c = Between(Describe(a), Describe(b));
    return c.pixels + c.colour;
}

void ShotDetector::AddFrame(const uint8_t* rgb, int64_t number) {
    Frame f = Describe(rgb);
    f.number = number >= 0 ? number : m_frames;
    Change change;
    if (!m_window.empty()) {
        change = Between(m_window.back(), f);
        change.frames = std::max<int64_t>(1, f.number - m_window.back().number);
    }
    m_changes.push_back(change);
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
        Change around;
        const Verdict v = Judge(m_judged, around);
        if (v == Verdict::Cut) m_cuts.push_back(FrameAt(m_judged).number);
        if (v == Verdict::Loose)
            m_loose.push_back(
                {FrameAt(m_judged).number, FrameAt(m_judged - 1).number, around.pixels, around.colour});
        ++m_judged;
    }
}

bool ShotDetector::StandsOut(const Change& c, const Change& own, const Change& around, double ratio) const {
    const bool pixelPeak = c.pixels >= m_tuning.MinPixelChange && own.pixels >= ratio * around.pixels;
    const bool colourPeak = c.colour >= m_tuning.MinColourChange && own.colour >= ratio * around.colour;
    return pixelPeak || colourPeak;
}

bool ShotDetector::Confirm(const LooseCut& cut, const uint8_t* before, const uint8_t* after) const {
    const Change c = Between(Describe(before), Describe(after));
    return StandsOut(c, c, {cut.AroundPixels, cut.AroundColour, 1}, m_tuning.LocalPeakRatio);
}

ShotDetector::Verdict ShotDetector::Judge(int64_t frame, Change& around) const {
    const Change& c = ChangeAt(frame);
    if (c.pixels < m_tuning.MinPixelChange && c.colour < m_tuning.MinColourChange) return Verdict::No;
    // The changes around the frame, each measure on its own and per frame (where frames were left
    // out, a change spans several). The frame after a cut may still change much (a picture
    // settling, a shot that begins in motion) and does not count against it; the frames just
    // before and after that must change little (a dissolve changes every one of its frames).
    // Farther away, the two largest changes may be a flash's way in and out.
    Change near;
    std::vector<double> pixelsFar, colourFar;
    const int64_t first =
        std::max<int64_t>(std::max<int64_t>(1, m_windowStart + 1), frame - m_tuning.Neighbourhood);
    const int64_t last = std::min(m_frames - 1, frame + m_tuning.Neighbourhood);
    for (int64_t n = first; n <= last; ++n) {
        if (n == frame || n == frame + 1) continue;
        const Change& other = ChangeAt(n);
        const double pixels = other.pixels / static_cast<double>(other.frames);
        const double colour = other.colour;
        if (n == frame - 1 || n == frame + 2) {
            near.pixels = std::max(near.pixels, pixels);
            near.colour = std::max(near.colour, colour);
        } else {
            pixelsFar.push_back(pixels);
            colourFar.push_back(colour);
        }
    }
    around = {std::max(near.pixels, Largest(pixelsFar, m_tuning.IgnoredLargest)),
              std::max(near.colour, Largest(colourFar, m_tuning.IgnoredLargest)), 1};
    // Over left-out frames the change holds the cut's and the others' motion: that motion, as
    // much as around, is taken off before it is weighed. Whether the cut's own frame stands out
    // is known once those frames are seen.
    const double extra = static_cast<double>(c.frames - 1);
    const Change own{c.pixels - extra * around.pixels, c.colour, 1};
    if (!StandsOut(c, own, around, c.frames > 1 ? m_tuning.LooseRatio : m_tuning.LocalPeakRatio))
        return Verdict::No;
    // A flash: a picture from just before the change comes back, in brightness and in colour,
    // within a few frames (the frame after a flash is the way back, not a cut either).
    const int span = m_tuning.FlashFrames;
    for (int64_t j = frame - 1; j >= frame - span && j >= m_windowStart; --j) {
        for (int64_t k = frame + (j == frame - 1 ? 1 : 0); k <= j + span + 1 && k < m_frames; ++k) {
            const Change back = Between(FrameAt(j), FrameAt(k));
            if (back.pixels < m_tuning.FlashReturn * c.pixels &&
                back.colour < m_tuning.FlashReturn * c.colour)
                return Verdict::No;
        }
    }
    return c.frames > 1 ? Verdict::Loose : Verdict::Cut;
}

}  // namespace tle

namespace tle {

namespace {

using Picture = std::vector<uint8_t>;

// Frames that nothing else is decoded from come at most so many in a row.
constexpr int64_t kLeftOutInARow = 3;

// A cut seen after frames that were left out, with the pictures at either end of the span, to
// recognise them in the second pass.
struct LooseSpan {
    ShotDetector::LooseCut Cut;
    Picture BeforeRgb, CutRgb;
};

// Where in SPAN (frames Before to Cut, every one) the new shot begins: the largest change.
int64_t FirstFrameOfShot(const std::vector<Picture>& span) {
    int64_t best = static_cast<int64_t>(span.size()) - 1;
    double largest = -1;
    for (size_t j = 1; j < span.size(); ++j) {
        const double change = ShotDetector::ChangeBetween(span[j - 1].data(), span[j].data());
        if (change > largest) largest = change, best = static_cast<int64_t>(j);
    }
    return best;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ShotDetectionResult DetectShotChanges(PictureFrames& frames, const std::string& path,
                                      const std::function<bool(double done)>& progress, ShotSearch search) {
    const std::function<double()> clock = search.Clock ? search.Clock : SteadySeconds;
    search.TwoPasses = search.TwoPasses && frames.LeavesFramesOut();
    const double firstShare = search.TwoPasses ? 0.95 : 1.0;
    ShotDetectionResult result;
    ShotDetector detector;
    FilmPicture picture;
    int64_t expected = 0;
    int64_t nextReport = 0;
    int64_t number = 0;
    // The latest pictures given to the detector (a cut is judged some frames after it is seen).
    std::deque<std::pair<int64_t, Picture>> recent;
    std::vector<LooseSpan> loose;
    const auto takeCuts = [&] {
        for (size_t i = loose.size(); i < detector.LooseCuts().size(); ++i) {
            LooseSpan c{detector.LooseCuts()[i], {}, {}};
            for (const auto& [n, rgb] : recent) {
                if (n == c.Cut.Before) c.BeforeRgb = rgb;
                if (n == c.Cut.Frame) c.CutRgb = rgb;
            }
            loose.push_back(std::move(c));
        }
    };
    const auto onStart = [&](const FilmPicture& p) {
        picture = p;
        expected = p.Seconds > 0 ? static_cast<int64_t>(p.Seconds * 1000.0 / p.FrameMs) : 0;
    };
    // Repeats of the last picture given: frames left out, or a still. A few of them (as many as
    // an encoder puts frames that nothing refers to in a row) are not looked at; the frames of a
    // longer run but the last few are the still's own and are looked at as in one pass.
    int64_t repeats = 0;
    const auto give = [&](const uint8_t* rgb, int64_t n) {
        detector.AddFrame(rgb, n);
        recent.emplace_back(n, Picture(rgb, rgb + kShotPictureBytes));
        if (recent.size() > 24) recent.pop_front();
        takeCuts();
    };
    const auto giveStill = [&] {
        const Picture still = recent.back().second;
        const int64_t from = recent.back().first + 1;
        for (int64_t k = 0; k + kLeftOutInARow < repeats; ++k)
            give(still.data(), from + k);
        repeats = 0;
    };
    const auto onFrame = [&](const uint8_t* rgb) {
        const int64_t n = number++;
        if (!search.TwoPasses) {
            detector.AddFrame(rgb, n);
        } else if (recent.empty() || std::memcmp(recent.back().second.data(), rgb, kShotPictureBytes) != 0) {
            if (repeats > 0) giveStill();
            give(rgb, n);
        } else {
            ++repeats;
        }
        if (number < nextReport) return true;
        nextReport = number + 50;
        const double done = expected > 0 ? std::min(1.0, static_cast<double>(number) / expected) : 0;
        return progress(firstShare * done);
    };
    const double started = clock();
    result.Outcome = search.TwoPasses ? frames.DecodeQuickly(path, kShotPictureWidth, kShotPictureHeight,
                                                             onStart, onFrame, result.Error)
                                      : frames.Decode(path, kShotPictureWidth, kShotPictureHeight, onStart,
                                                      onFrame, result.Error);
    if (result.Outcome != PictureOutcome::Done) return result;
    if (repeats > 0) giveStill();
    detector.Finish();
    takeCuts();
    std::vector<int64_t> cuts = detector.Cuts();
    // The new shot begins at the largest change among the frames; a cut if that change stands out.
    const auto place = [&](const LooseSpan& c, const std::vector<Picture>& span) {
        if (span.size() < 2) return;
        const int64_t j = FirstFrameOfShot(span);
        const auto at = static_cast<size_t>(j);
        if (detector.Confirm(c.Cut, span[at - 1].data(), span[at].data())) cuts.push_back(c.Cut.Before + j);
    };

    // Each loose cut: the frames from the one before it to it, every one, by a seek near it while
    // that stays cheap; the picture at either end must be the one seen in the first pass.
    const double budget = search.SpanShare * (clock() - started);
    const double spansStarted = clock();
    size_t placed = 0;
    for (; placed < loose.size(); ++placed) {
        const double spent = clock() - spansStarted;
        if (placed > 0 && spent + spent / static_cast<double>(placed) > budget) break;
        if (!progress(firstShare + (1 - firstShare) * static_cast<double>(placed) / loose.size())) {
            result.Outcome = PictureOutcome::Stopped;
            return result;
        }
        const LooseSpan& c = loose[placed];
        const int64_t count = c.Cut.Frame - c.Cut.Before + 1;
        std::vector<Picture> span;
        std::string error;
        const PictureOutcome got = frames.DecodeSpan(
            path, kShotPictureWidth, kShotPictureHeight, picture, c.Cut.Before, count,
            [&](const uint8_t* rgb) {
                span.emplace_back(rgb, rgb + kShotPictureBytes);
                return true;
            },
            error);
        if (got != PictureOutcome::Done || static_cast<int64_t>(span.size()) != count ||
            span.front() != c.BeforeRgb || span.back() != c.CutRgb)
            break;
        place(c, span);
    }
    // The rest in one pass over every frame from the first of them to the last: after a seek to the
    // first, or from the film's start when that seek does not show the picture the first pass saw.
    if (placed < loose.size()) {
        // The latest frames: spans may share a frame (one's cut is the next one's frame before).
        std::deque<std::pair<int64_t, Picture>> latest;
        size_t next = placed;
        int64_t n = 0;
        bool seeking = true, missed = false;
        const LooseSpan& from = loose[placed];
        const auto onEvery = [&](const uint8_t* rgb) {
            if (seeking && n == from.Cut.Before && Picture(rgb, rgb + kShotPictureBytes) != from.BeforeRgb) {
                missed = true;
                return false;
            }
            latest.emplace_back(n, Picture(rgb, rgb + kShotPictureBytes));
            while (!latest.empty() && latest.front().first < loose[next].Cut.Before)
                latest.pop_front();
            while (next < loose.size() && loose[next].Cut.Frame == n) {
                std::vector<Picture> span;
                for (const auto& [k, rgbAt] : latest)
                    if (k >= loose[next].Cut.Before) span.push_back(rgbAt);
                place(loose[next], span);
                ++next;
            }
            ++n;
            if (next == loose.size()) return false;
            if (n % 500 == 0 &&
                !progress(firstShare + (1 - firstShare) * static_cast<double>(next) / loose.size()))
                return false;
            return true;
        };
        n = from.Cut.Before;
        std::string error;
        PictureOutcome got =
            frames.DecodeSpan(path, kShotPictureWidth, kShotPictureHeight, picture, from.Cut.Before,
                              loose.back().Cut.Frame - from.Cut.Before + 1, onEvery, error);
        if (next < loose.size() && (missed || got == PictureOutcome::Failed || got == PictureOutcome::Done)) {
            latest.clear();
            seeking = false;
            n = 0;
            got = frames.Decode(
                path, kShotPictureWidth, kShotPictureHeight, [](const FilmPicture&) {}, onEvery,
                result.Error);
        }
        if (got == PictureOutcome::Failed || (got == PictureOutcome::Stopped && next < loose.size())) {
            result.Outcome = got;
            return result;
        }
    }
    std::sort(cuts.begin(), cuts.end());
    result.Shots.FrameMs = picture.FrameMs;
    for (int64_t frame : cuts)
        result.Shots.Shots.push_back(
            std::llround(static_cast<double>(frame + picture.FirstFrame) * picture.FrameMs));
    progress(1.0);
    return result;
}

}  // namespace tle
