#include "audio/shot_detection.h"

#include <gtest/gtest.h>

#include <random>

namespace tle::test {
namespace {

using Picture = std::vector<uint8_t>;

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
    const int x0 = (frame * step) % kShotPictureWidth;
    for (int y = 0; y < kShotPictureHeight; ++y)
        for (int x = x0; x < x0 + 12; ++x) {
            const size_t i = static_cast<size_t>((y * kShotPictureWidth + x % kShotPictureWidth) * 3);
            p[i] = 230;
            p[i + 1] = 200;
            p[i + 2] = 40;
        }
    return p;
}

Picture Mix(const Picture& a, const Picture& b, double share) {
    Picture p(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        p[i] = static_cast<uint8_t>(a[i] * (1 - share) + b[i] * share + 0.5);
    return p;
}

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
    detector.Finish();
    return detector.Cuts();
}

TEST(ShotDetector, FindsCutsAndNothingElse) {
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
        Case c{"a one-frame flash", std::vector<Picture>(20, grey), {}};
        c.film.push_back(Flat(250, 250, 250));
        c.film.insert(c.film.end(), 20, grey);
        cases.push_back(c);
    }
    {
        Case c{"a three-frame flash on motion", {}, {}};
        for (int f = 0; f < 40; ++f)
            c.film.push_back(f >= 18 && f < 21 ? Mix(Bar(f, 1), Flat(255, 255, 255), 0.8) : Bar(f, 1));
        cases.push_back(c);
    }
    {
        Case c{"a dissolve of 12 frames", std::vector<Picture>(20, red), {}};
        for (int f = 1; f <= 12; ++f)
            c.film.push_back(Mix(red, blue, f / 13.0));
        c.film.insert(c.film.end(), 20, blue);
        cases.push_back(c);
    }
    {
        Case c{"fast motion, then a cut to the same motion elsewhere", {}, {30}};
        for (int f = 0; f < 30; ++f)
            c.film.push_back(Bar(f, 7));
        for (int f = 0; f < 30; ++f)
            c.film.push_back(Bar(f + 5, 7, 120));
        cases.push_back(c);
    }
    {
        Case c{"noise, then noise of another brightness", {}, {25}};
        for (int f = 0; f < 50; ++f)
            c.film.push_back(Noise(random, f < 25 ? 70 : 170));
        cases.push_back(c);
    }
    {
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
    for (int f = 0; f < 20000; ++f)
        detector.AddFrame(((f / 500) % 2 ? blue : red).data());
    detector.Finish();
    ASSERT_EQ(detector.Cuts().size(), 39u);
    EXPECT_EQ(detector.Cuts().back(), 19500);
    EXPECT_EQ(detector.FramesSeen(), 20000);
}

}  // namespace
}  // namespace tle::test
