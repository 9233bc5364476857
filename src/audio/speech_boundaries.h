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
    // The stretches measured, joined and clipped to the sound, in order.
    const PointSpans& Spans() const { return m_spans; }
    int64_t Hops() const { return static_cast<int64_t>(m_db.size()); }
    // The loudness at hop H; 0 outside the sound.
    float Db(int64_t h) const { return h >= 0 && h < Hops() ? m_db[static_cast<size_t>(h)] : 0.0f; }

private:
    int64_t m_points;
    PointSpans m_spans;
    std::vector<float> m_db;
};

// A boundary of the voice heard in the sound, and how far the voice stood above the quiet beside
// it (dB).
struct HeardEdge {
    int64_t point = 0;
    float contrast = 0;
    // The edge the magnets stand for (the first rise or the last fall out of the quiet) when this
    // is the voice's own attack or fall inside it; otherwise POINT.
    int64_t heardAt = 0;
};
struct HeardEdges {
    std::vector<HeardEdge> onsets, ends;  // each in order
};

// Where the voice starts and stops inside the stretches TRACK measured: where it rises out of the
// quiet of the bed beside it and where it falls back, short dips inside a word bridged; an edge that
// the stretch cuts off (its quiet not heard) is left out.
HeardEdges VoiceEdges(const LoudnessTrack& track);

// The points either side of a magnet's run where its boundary is looked for.
inline constexpr int kLookAround = 80;

}  // namespace tle
