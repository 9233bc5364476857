/*
 * Feeds made-up RGB pictures to ShotDetector, and to DetectShotChanges through a film held in
 * memory, and compares the frame numbers of the cuts found. A cut is numbered by the first frame
 * of the new shot, counting from 0. Flat, Bar, Mix and Noise build the films. The ShotDetector
 * tests hand over each frame once, while the ShotDetection tests run a quick pass with repeated
 * frames and then check how the doubtful places are decoded again, by span or from the start.
 */
#include "audio/shot_detection.h"

#include <gtest/gtest.h>

#include <random>

namespace tle::test {
namespace {

using Picture = std::vector<uint8_t>;

// Three bytes a pixel in the order red, green, blue. The loop relies on the picture size being a
// multiple of three.
Picture Flat(uint8_t r, uint8_t g, uint8_t b) {
    Picture p(kShotPictureBytes);
    for (size_t i = 0; i < p.size(); i += 3) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
    }
    return p;
}

// A bright bar on grey that moves across the picture, STEP pixels a frame.
Picture Bar(int frame, int step, uint8_t grey = 60) {
    Picture p = Flat(grey, grey, grey);
    // The modulo starts the bar again at the left edge; frame and step must not be negative, or
    // the index would be too.
    const int x0 = (frame * step) % kShotPictureWidth;
    for (int y = 0; y < kShotPictureHeight; ++y)
        for (int x = x0; x < x0 + 12; ++x) {
            // The column wraps by itself, so a bar that runs over the right edge goes on at the
            // left of the same row and does not spill into the next one.
            const size_t i = static_cast<size_t>((y * kShotPictureWidth + x % kShotPictureWidth) * 3);
            p[i] = 230;
            p[i + 1] = 200;
            p[i + 2] = 40;
        }
    return p;
}

// Share 0 gives a and share 1 gives b; both need the same size. Adding 0.5 before the cast rounds
// to nearest: 200 and 20 at share 6/13 give 116.9, stored as 117.
Picture Mix(const Picture& a, const Picture& b, double share) {
    Picture p(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        p[i] = static_cast<uint8_t>(a[i] * (1 - share) + b[i] * share + 0.5);
    return p;
}

// The generator is passed by reference so that each frame draws new values; a copy would repeat
// the same picture. Clamping before the cast keeps a sum below 0 or above 255 from wrapping round
// to the other end.
Picture Noise(std::mt19937& random, uint8_t base) {
    Picture p(kShotPictureBytes);
    std::uniform_int_distribution<int> d(-40, 40);
    for (auto& v : p)
        v = static_cast<uint8_t>(std::clamp(base + d(random), 0, 255));
    return p;
}

std::vector<int64_t> Detect(const std::vector<Picture>& film) {
    ShotDetector detector;
    for (const Picture& p : film)
        detector.AddFrame(p.data());
    // Finish has to follow the last frame and precede Cuts: a change near the end can be judged
    // only once it is known that no more frames follow.
    detector.Finish();
    return detector.Cuts();
}

TEST(ShotDetector, FindsCutsAndNothingElse) {
    // A fixed seed, so the noise is the same on each run with the same standard library.
    std::mt19937 random(7);
    const Picture red = Flat(200, 30, 30), blue = Flat(20, 40, 190), grey = Flat(90, 90, 90);
    struct Case {
        const char* what;
        std::vector<Picture> film;
        std::vector<int64_t> cuts;
    };
    std::vector<Case> cases;
    cases.push_back({"a still", std::vector<Picture>(40, red), {}});
    {
        Case c{"a cut between two stills", std::vector<Picture>(30, red), {30}};
        c.film.insert(c.film.end(), 30, blue);
        cases.push_back(c);
    }
    {
        // The picture returns to what it was before, so neither edge of the flash is a cut.
        Case c{"a one-frame flash", std::vector<Picture>(20, grey), {}};
        c.film.push_back(Flat(250, 250, 250));
        c.film.insert(c.film.end(), 20, grey);
        cases.push_back(c);
    }
    {
        // Frames 18 to 20 are four fifths white, which lifts the grey of 60 to 216, while the bar
        // keeps moving underneath. The picture after the flash is therefore not quite the one
        // before it, and still no cut may be reported.
        Case c{"a three-frame flash on motion", {}, {}};
        for (int f = 0; f < 40; ++f)
            c.film.push_back(f >= 18 && f < 21 ? Mix(Bar(f, 1), Flat(255, 255, 255), 0.8) : Bar(f, 1));
        cases.push_back(c);
    }
    {
        Case c{"a dissolve of 12 frames", std::vector<Picture>(20, red), {}};
        // The shares run from 1/13 to 12/13, with pure red before and pure blue after, so all
        // steps are equal: the red channel falls by about 14 a frame and no single step stands
        // out.
        for (int f = 1; f <= 12; ++f)
            c.film.push_back(Mix(red, blue, f / 13.0));
        c.film.insert(c.film.end(), 20, blue);
        cases.push_back(c);
    }
    {
        // At 7 pixels a frame the bar, 12 wide, still overlaps its last place by 5. Only the jump
        // in position and grey at frame 30 is a cut.
        Case c{"fast motion, then a cut to the same motion elsewhere", {}, {30}};
        for (int f = 0; f < 30; ++f)
            c.film.push_back(Bar(f, 7));
        for (int f = 0; f < 30; ++f)
            c.film.push_back(Bar(f + 5, 7, 120));
        cases.push_back(c);
    }
    {
        // Base 70 spans 30 to 110 and base 170 spans 130 to 210. The ranges do not meet, so the
        // change at 25 stands clear of the differences from frame to frame.
        Case c{"noise, then noise of another brightness", {}, {25}};
        for (int f = 0; f < 50; ++f)
            c.film.push_back(Noise(random, f < 25 ? 70 : 170));
        cases.push_back(c);
    }
    {
        // Red is frame 0, blue frames 1 to 11, red again frame 12. The first and last shots are
        // one frame long, but unlike a flash they have no matching picture on both sides, so both
        // changes count.
        Case c{"a cut in the first and in the last frames", {red, blue}, {1}};
        c.film.insert(c.film.end(), 10, blue);
        c.film.push_back(red);
        c.cuts.push_back(12);
        cases.push_back(c);
    }
    for (const Case& c : cases)
        EXPECT_EQ(Detect(c.film), c.cuts) << c.what;
}

TEST(ShotDetector, KeepsLittleOfALongFilm) {
    ShotDetector detector;
    const Picture red = Flat(200, 30, 30), blue = Flat(20, 40, 190);
    // 20,000 frames in blocks of 500 make 40 blocks and so 39 cuts, the last at 39 * 500 = 19500.
    for (int f = 0; f < 20000; ++f)
        detector.AddFrame(((f / 500) % 2 ? blue : red).data());
    detector.Finish();
    ASSERT_EQ(detector.Cuts().size(), 39u);
    EXPECT_EQ(detector.Cuts().back(), 19500);
    EXPECT_EQ(detector.FramesSeen(), 20000);
}

// A film held in memory. Decoded quickly, the frames in LEFTOUT repeat the one before them (as a
// decoder that leaves out the frames nothing refers to); a span decoded after a seek may come out
// one frame late (a seek that misses), and the calls are counted.
class MemoryFilm final : public PictureFrames {
public:
    std::vector<Picture> frames;
    std::vector<bool> leftOut;
    bool seekMisses = false;
    int spans = 0, wholeDecodes = 0;

    bool LeavesFramesOut() const override { return true; }

    PictureOutcome Decode(const std::string&, int, int,
                          const std::function<void(const FilmPicture&)>& onStart,
                          const std::function<bool(const uint8_t*)>& onFrame, std::string&) override {
        ++wholeDecodes;
        return Give(false, onStart, onFrame);
    }
    PictureOutcome DecodeQuickly(const std::string&, int, int,
                                 const std::function<void(const FilmPicture&)>& onStart,
                                 const std::function<bool(const uint8_t*)>& onFrame, std::string&) override {
        return Give(true, onStart, onFrame);
    }
    PictureOutcome DecodeSpan(const std::string&, int, int, const FilmPicture&, int64_t first, int64_t count,
                              const std::function<bool(const uint8_t*)>& onFrame, std::string&) override {
        ++spans;
        // The receiver is not told frame numbers, so a missed seek shows only in the pictures: the
        // span starts one frame late and gives one frame fewer. A span that reaches past the
        // film's end is cut off there.
        for (int64_t n = first + (seekMisses ? 1 : 0); n < first + count && n < Size(); ++n)
            if (!onFrame(frames[static_cast<size_t>(n)].data())) return PictureOutcome::Stopped;
        return PictureOutcome::Done;
    }

private:
    int64_t Size() const { return static_cast<int64_t>(frames.size()); }
    PictureOutcome Give(bool quickly, const std::function<void(const FilmPicture&)>& onStart,
                        const std::function<bool(const uint8_t*)>& onFrame) {
        // 40 ms a frame and the length in seconds, so 100 frames give 4.0. It must come before the
        // first picture.
        onStart({40, static_cast<double>(frames.size()) * 0.04, 0, 0});
        size_t shown = 0;
        for (size_t n = 0; n < frames.size(); ++n) {
            // A frame left out still takes its turn by showing the last kept one, so the numbering
            // matches a full decode. With the odd frames left out, the pictures come as 0, 0, 2,
            // 2, 4, 4. Frame 0 is shown in any case, as nothing comes before it.
            if (!quickly || n == 0 || !leftOut[n]) shown = n;
            if (!onFrame(frames[shown].data())) return PictureOutcome::Stopped;
        }
        return PictureOutcome::Done;
    }
};

std::vector<int64_t> FramesOf(const ShotDetectionResult& r) {
    std::vector<int64_t> frames;
    // Divides by the 40 ms a frame that MemoryFilm reports; the two numbers must change together.
    for (int64_t ms : r.Shots.Shots)
        frames.push_back(ms / 40);
    return frames;
}

TEST(ShotDetection, TwoPassesFindWhatOneFinds) {
    const Picture red = Flat(200, 30, 30), blue = Flat(20, 40, 190);
    struct Case {
        const char* what;
        std::vector<Picture> film;
        std::vector<int64_t> cuts;
    };
    std::vector<Case> cases;
    {
        // Frame 33 is odd and left out, so the quick pass still shows frame 32 there and the
        // change appears at 34; the search has to come back to 33. Frame 70 is even and appears in
        // its own place.
        Case c{"motion with cuts on frames left out and kept", {}, {33, 70}};
        for (int f = 0; f < 100; ++f)
            c.film.push_back(f < 33 ? Bar(f, 3) : f < 70 ? Bar(f + 9, 3, 140) : Bar(f, 3, 20));
        cases.push_back(c);
    }
    {
        Case c{"a long still, then a cut on a frame left out", std::vector<Picture>(41, red), {41}};
        c.film.insert(c.film.end(), 30, blue);
        cases.push_back(c);
    }
    {
        Case c{"a dissolve of 10 frames over motion", {}, {}};
        for (int f = 0; f < 70; ++f)
            c.film.push_back(f < 30 ? Bar(f, 2) : f < 40 ? Mix(Bar(f, 2), blue, (f - 29) / 11.0) : blue);
        cases.push_back(c);
    }
    {
        // The flash at 21 does not appear in the quick pass at all, while the one at 40 is shown
        // twice, at 40 and 41, and so looks longer than it is. Neither may become a cut.
        Case c{"one-frame flashes on a frame left out and on a frame kept", {}, {}};
        for (int f = 0; f < 60; ++f)
            c.film.push_back(f == 21 || f == 40 ? Flat(250, 250, 250) : Bar(f, 1));
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        for (const bool seekMisses : {false, true}) {
            for (const bool timeForSpans : {true, false}) {
                MemoryFilm film;
                film.frames = c.film;
                // Every other frame is left out, as a B-frame nothing refers to.
                for (size_t n = 0; n < c.film.size(); ++n)
                    film.leftOut.push_back(n % 2 == 1);
                ShotSearch twice;
                // Without time: the first span takes as long as the first pass, the rest wait for
                // one more pass from the film's start.
                double now = 0;
                // A clock that stands still makes each step seem free, so time does not limit the
                // spans. The other clock moves on by one at each reading, so each step seems to
                // cost time.
                twice.Clock = [&] { return timeForSpans ? 0.0 : now += 1; };
                const ShotDetectionResult r = DetectShotChanges(
                    film, "film", [](double) { return true; }, twice);
                const std::string how = std::string(c.what) + (seekMisses ? ", seeks miss" : "") +
                                        (timeForSpans ? "" : ", no time for spans");
                ASSERT_EQ(r.Outcome, PictureOutcome::Done) << how;
                EXPECT_EQ(FramesOf(r), c.cuts) << how;
                // One pass over the same film must give the same list, which ties the quick search
                // to the plain one.
                ShotSearch once;
                once.TwoPasses = false;
                EXPECT_EQ(FramesOf(DetectShotChanges(
                              film, "film", [](double) { return true; }, once)),
                          c.cuts)
                    << how;
            }
        }
    }
}

TEST(ShotDetection, SpansOnlyWhereACutLiesAmongFramesLeftOut) {
    MemoryFilm film;
    // Cuts on frame 30 (it and the frame before it kept), on frames 60 and 85 (left out).
    for (int f = 0; f < 110; ++f) {
        film.frames.push_back(f < 30   ? Bar(f, 3)
                              : f < 60 ? Bar(f + 9, 3, 140)
                              : f < 85 ? Bar(f, 3, 20)
                                       : Bar(f, 5, 200));
        film.leftOut.push_back(f == 60 || f == 85);
    }
    ShotSearch search;
    search.Clock = [] { return 0.0; };
    const ShotDetectionResult r = DetectShotChanges(
        film, "film", [](double) { return true; }, search);
    EXPECT_EQ(FramesOf(r), (std::vector<int64_t>{30, 60, 85}));
    // One span each for 60 and 85. Frame 30 needs none, because the quick pass shows both sides of
    // that cut as they are.
    EXPECT_EQ(film.spans, 2);
    EXPECT_EQ(film.wholeDecodes, 0);

    // No time for spans after the first: the rest in one span from the first of them to the last.
    double now = 0;
    ShotSearch hurried;
    hurried.Clock = [&] { return now += 1; };
    film.spans = 0;
    EXPECT_EQ(FramesOf(DetectShotChanges(
                  film, "film", [](double) { return true; }, hurried)),
              (std::vector<int64_t>{30, 60, 85}));
    // With two doubtful cuts, the rest after the first is a single one, so the count is again 2.
    EXPECT_EQ(film.spans, 2);
    EXPECT_EQ(film.wholeDecodes, 0);

    // Spans that do not show the pictures the first pass saw: the film is decoded once more from
    // its start, as far as that cut.
    film.seekMisses = true;
    film.spans = 0;
    EXPECT_EQ(FramesOf(DetectShotChanges(
                  film, "film", [](double) { return true; }, search)),
              (std::vector<int64_t>{30, 60, 85}));
    EXPECT_EQ(film.spans, 2);
    // One decode from the start settles both cuts whose spans did not match. The counter was still
    // 0 after the runs above, so it needs no reset.
    EXPECT_EQ(film.wholeDecodes, 1);
}

}  // namespace
}  // namespace tle::test
