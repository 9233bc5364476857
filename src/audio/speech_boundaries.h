#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tle {

// The conditioned sound at full sample resolution: signed 16-bit samples, channels interleaved.
struct SoundView {
    const int16_t* samples = nullptr;
    size_t frames = 0;
    int channels = 0;
    int rate = 0;  // a multiple of 100: one point is rate / 100 frames
};

// Reads COUNT frames from frame FIRST into DEST (channels interleaved); returns the frames read.
// It may be called from several threads at once.
using FrameReader = std::function<size_t(int64_t first, size_t count, int16_t* dest)>;

// Stretches of points [first, last) of the sound.
using PointSpans = std::vector<std::pair<int64_t, int64_t>>;

// The loudness of the sound in the voice's band (above 200 Hz, where a bed's bass and drums lie
// below) every quarter of a point (2.5 ms), in dB, each taken over the 10 ms around it; measured
// only over the stretches asked for, silence elsewhere.
class LoudnessTrack {
public:
    static constexpr int kHopsPerPoint = 4;

    LoudnessTrack(const FrameReader& read, int channels, int rate, size_t frames, PointSpans spans);

    int64_t Points() const { return m_points; }
    int64_t Hops() const { return static_cast<int64_t>(m_db.size()); }
    // The loudness at hop H; 0 outside the sound.
    float Db(int64_t h) const { return h >= 0 && h < Hops() ? m_db[static_cast<size_t>(h)] : 0.0f; }

private:
    int64_t m_points;
    std::vector<float> m_db;
};

// No magnet moves farther than this many points: the magnets lag the speech by up to a third of a
// second (an out-magnet after speech that stops dead in silence begins up to 340 ms late).
inline constexpr int kMaxPreciseMove = 35;

// The points around a magnet that the two searches below look at.
inline constexpr int kLookBefore = 60;
inline constexpr int kLookAfter = 45;

// The speech onset that an in-magnet whose snapping point is ANCHOR stands for.
int64_t SpeechOnsetFor(const LoudnessTrack& track, int64_t anchor);
// The end of the speech that an out-magnet run beginning at BEGIN follows.
int64_t SpeechEndFor(const LoudnessTrack& track, int64_t begin);

}  // namespace tle
