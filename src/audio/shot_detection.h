#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "document/shot_list.h"
#include "platform/picture_frames.h"

namespace tle {

// The small picture the detector looks at: every frame of the film scaled down to this size, RGB
// with three bytes a pixel. Small enough to decode a feature film in minutes, large enough to tell
// two similar shots apart.
inline constexpr int kShotPictureWidth = 64;
inline constexpr int kShotPictureHeight = 36;
inline constexpr int kShotPictureBytes = kShotPictureWidth * kShotPictureHeight * 3;

// How far the detector looks on either side of a frame before it calls it a cut.
struct ShotDetectionTuning {
    double MinPixelChange = 0.035;  // mean brightness change of the whole picture, 0..1
    double MinColourChange = 0.04;  // how far the colours moved (histogram distance), 0..1
    double LocalPeakRatio = 2.2;    // a cut stands this far above the changes around it
    int Neighbourhood = 6;          // frames each side that a cut must stand above
    int IgnoredLargest = 2;         // of the changes around, so many of the largest do not count
    int FlashFrames = 4;            // a picture that returns within this many frames was a flash
    double FlashReturn = 0.45;      // "returns": the change to it is below this share of the cut's
    // A change over frames left out that stands this far above the changes around (its own part,
    // less the motion of the other frames) may hold a cut; those frames then tell.
    double LooseRatio = 1.1;
};

// Finds the hard cuts in a stream of small frames, one frame at a time: memory stays the same
// however long the film. A cut is a frame that differs from the one before it far more than the
// frames around it differ from theirs (in brightness or in colour) and whose picture does not
// come back a few frames later (a flash). Dissolves and fast motion change every frame a little
// and make no cut.
class ShotDetector {
public:
    explicit ShotDetector(ShotDetectionTuning tuning = {});

    // The next frame (kShotPictureBytes of RGB); frames given one after another are numbered 0, 1,
    // 2... unless NUMBER says which frame of the film this is (frames may then be left out: the
    // detector then looks at the frames it was given, and a cut lies somewhere after the frame
    // given before it).
    void AddFrame(const uint8_t* rgb, int64_t number = -1);
    // No more frames: the last frames are judged too.
    void Finish();
    // Frame numbers (0 = the film's first frame) where a new shot begins, ascending.
    const std::vector<int64_t>& Cuts() const { return m_cuts; }
    // A cut seen after frames that were left out: the new shot begins after frame Before and by
    // frame Frame. Whether it is a cut depends on how much the picture changes at its first frame,
    // which only those frames show: Confirm tells, given the two frames on either side of it.
    struct LooseCut {
        int64_t Frame = 0;
        int64_t Before = 0;
        double AroundPixels = 0, AroundColour = 0;  // the changes around it, per frame
    };
    const std::vector<LooseCut>& LooseCuts() const { return m_loose; }
    bool Confirm(const LooseCut& cut, const uint8_t* before, const uint8_t* after) const;
    int64_t FramesSeen() const { return m_frames; }

private:
    struct Frame {
        std::vector<uint8_t> luma;
        std::vector<uint16_t> histogram;  // 32 bins for each of R, G, B
        int64_t number = 0;
    };
    struct Change {
        double pixels = 0;   // mean absolute brightness difference, 0..1
        double colour = 0;   // half the histograms' L1 distance, 0..1
        int64_t frames = 1;  // the frames it spans (more when frames between were left out)
    };
    static Frame Describe(const uint8_t* rgb);
    static Change Between(const Frame& a, const Frame& b);
    // Judges frame m_judged when enough frames after it are known (or the film has ended).
    void JudgeReady(bool ended);
    enum class Verdict { No, Cut, Loose };
    Verdict Judge(int64_t frame, Change& around) const;
    // C is large enough and OWN (C or what of it is the frame's own) stands out above AROUND.
    bool StandsOut(const Change& c, const Change& own, const Change& around, double ratio) const;
    const Frame& FrameAt(int64_t frame) const;
    const Change& ChangeAt(int64_t frame) const;  // from FRAME - 1 to FRAME

    ShotDetectionTuning m_tuning;
    std::deque<Frame> m_window;    // the latest frames
    std::deque<Change> m_changes;  // their changes from the frame before each
    int64_t m_windowStart = 0;     // frame number of m_window.front()
    int64_t m_frames = 0;
    int64_t m_judged = 1;  // the next frame to judge (frame 0 begins the first shot)
    std::vector<int64_t> m_cuts;
    std::vector<LooseCut> m_loose;

public:
    // How much the picture changed from A to B (RGB frames as AddFrame takes them), as one figure:
    // the brightness and the colour change added.
    static double ChangeBetween(const uint8_t* a, const uint8_t* b);
};

struct ShotDetectionResult {
    PictureOutcome Outcome = PictureOutcome::Failed;
    ShotChanges Shots;  // the film's frame duration and its cuts (empty for a film without picture)
    std::string Error;
};

// How the film is searched.
struct ShotSearch {
    // Two passes: first the film without the frames nothing else is decoded from (most of them, and
    // the cheaper part of the decoder's work); then, where a cut lies among frames left out, the
    // few frames around it, to find its first frame. Otherwise every frame in one pass.
    bool TwoPasses = true;
    // The second pass may take this share of the first's time in short spans of the film; the
    // cuts left then are placed in one pass over the film up to the last of them.
    double SpanShare = 0.3;
    // Seconds on a steady clock (empty: the system's).
    std::function<double()> Clock;
};

// Decodes the film at PATH and finds its cuts. PROGRESS gets the share done (0..1) now and then
// and returns false to stop the work (the outcome is then Stopped).
ShotDetectionResult DetectShotChanges(PictureFrames& frames, const std::string& path,
                                      const std::function<bool(double done)>& progress,
                                      ShotSearch search = {});

}  // namespace tle
