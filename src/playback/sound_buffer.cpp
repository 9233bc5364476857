/*
 * Plays a sound held in memory as 16-bit stereo at the rate the caller asks for, stepping a
 * fractional frame position and blending the two frames around it. Load sets the samples, rate and
 * gain that Mix reads, and Mix moves the position on until an end stops it. Each Mix also marks
 * where its block began, and HeardPositionMs measures from that mark.
 */
#include "playback/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tle {

namespace {

constexpr int kSilentHundredthsDb = -10000;

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -32768.0F, 32767.0F)));
}

}  // namespace

void SoundBuffer::Load(PcmSound sound) {
    m_sound = std::move(sound);
    if (m_sound.Channels <= 0 || m_sound.SampleRate <= 0) m_sound = {};
    // The view doesn't own the samples, so it is taken only once they have settled in m_sound.
    m_samples = m_sound.Data();
    m_position = m_mixStart = 0;
    m_frequency = m_sound.SampleRate;
    m_gain = 1.0F;
    m_playing = false;
}

void SoundBuffer::Clear() {
    m_sound = {};
    m_sound.Samples.shrink_to_fit();
    m_samples = {};
    m_position = m_mixStart = 0;
    m_playing = false;
}

int64_t SoundBuffer::FrameCount() const {
    if (m_sound.Channels <= 0) return 0;
    return static_cast<int64_t>(m_sound.Data().size()) / m_sound.Channels;
}

// A factor of ten in gain is 20 dB, or 2000 units here: -2000 gives 0.1 and 0 gives 1.
void SoundBuffer::SetVolume(int hundredthsDb) {
    const int db = std::clamp(hundredthsDb, kSilentHundredthsDb, 0);
    // The bottom of the range means silence, not a very quiet sound.
    m_gain = db == kSilentHundredthsDb ? 0.0F : static_cast<float>(std::pow(10.0, db / 2000.0));
}

int64_t SoundBuffer::PositionMs() const {
    if (m_sound.SampleRate <= 0) return 0;
    return static_cast<int64_t>(std::floor(m_position) * 1000.0 / m_sound.SampleRate);
}

void SoundBuffer::SetPositionMs(int64_t ms) {
    if (m_sound.SampleRate <= 0) return;
    const double frame =
        std::floor(static_cast<double>(std::max<int64_t>(ms, 0)) * m_sound.SampleRate / 1000.0);
    // The mix mark moves along, or HeardPositionMs would go on counting from the block before the
    // jump.
    m_position = m_mixStart = std::min(frame, static_cast<double>(FrameCount()));
}

int64_t SoundBuffer::HeardPositionMs(double seconds) const {
    if (!m_playing || m_sound.SampleRate <= 0) return PositionMs();
    const double heard = m_mixStart + std::max(seconds, 0.0) * m_frequency;
    // Held within the last block: from frame 1000 to 1480 at 48000 frames a second, 5 ms gives
    // 1240 and 20 ms stops at 1480. Backwards playing leaves the position below the mark, hence
    // the min and max.
    const double frame =
        std::clamp(heard, std::min(m_mixStart, m_position), std::max(m_mixStart, m_position));
    return static_cast<int64_t>(std::floor(frame) * 1000.0 / m_sound.SampleRate);
}

float SoundBuffer::SampleAt(int64_t frame, int channel) const {
    // Mono plays on both sides; beyond two channels the first two are heard.
    const int source = std::min(channel, m_sound.Channels - 1);
    return m_samples[static_cast<size_t>(frame * m_sound.Channels + source)];
}

float SoundBuffer::Interpolated(int channel) const {
    const int64_t last = FrameCount() - 1;
    const auto frame = static_cast<int64_t>(m_position);
    const auto weight = static_cast<float>(m_position - static_cast<double>(frame));
    const float a = SampleAt(std::min(frame, last), channel);
    const float b = SampleAt(std::min(frame + 1, last), channel);
    return a + (b - a) * weight;
}

void SoundBuffer::Mix(int16_t* out, int frames, int outputRate) {
    // A 44100 Hz sound on a 48000 Hz output moves 0.91875 source frames per output frame. A step
    // of 0 gives silence but leaves the sound playing.
    const double step = outputRate > 0 ? m_frequency / outputRate : 0.0;
    const auto end = static_cast<double>(FrameCount());
    m_mixStart = m_position;
    int i = 0;
    for (; i < frames && m_playing && step != 0.0; ++i) {
        if (m_position >= end || m_position < 0) {
            m_position = std::clamp(m_position, 0.0, end);
            m_playing = false;
            break;
        }
        out[2 * i] = ToSample(Interpolated(0) * m_gain);
        out[2 * i + 1] = ToSample(Interpolated(1) * m_gain);
        m_position += step;
    }
    // Backwards playing stops on the first frame rather than below it.
    if (m_position < 0) {
        m_position = 0;
        m_playing = false;
    }
    std::fill(out + 2 * i, out + 2 * frames, int16_t{0});
}

}  // namespace tle
