#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace tle {

// The whole sound in memory, read at a fractional position so that any frequency plays: the
// output device pulls stereo frames from it at its own rate. Not thread-safe by itself; the
// device adapter guards it.
class SoundBuffer {
public:
    // Takes the sound as a fresh buffer: rewound, stopped, at its own rate and full volume.
    void Load(PcmSound sound);
    void Clear();
    bool Empty() const { return FrameCount() == 0; }
    int64_t FrameCount() const;
    int SampleRate() const { return m_sound.SampleRate; }

    // Starting a buffer that plays already changes nothing, so what is heard moves on smoothly.
    void Start() {
        if (m_playing) return;
        m_playing = !Empty();
        m_mixStart = m_position;
    }
    void Stop() { m_playing = false; }
    bool Playing() const { return m_playing; }

    // Hundredths of a decibel, clamped to -10000 (silent) .. 0 (full).
    void SetVolume(int hundredthsDb);
    float Gain() const { return m_gain; }
    // Source frames per second; negative reads backwards.
    void SetFrequency(double framesPerSecond) { m_frequency = framesPerSecond; }

    // Milliseconds of the read position, cut toward zero.
    int64_t PositionMs() const;
    // Moves to the start of the frame that holds MS, kept inside the sound.
    void SetPositionMs(int64_t ms);
    double PositionFrames() const { return m_position; }
    // What is being heard SECONDS after the last Mix began to play: the last mix hands the
    // device a whole block at once, so the read position runs a block ahead of the sound.
    int64_t HeardPositionMs(double seconds) const;

    // Fills FRAMES interleaved stereo frames at OUTPUTRATE and moves the position. Silence once
    // stopped or when an end is reached, where playing stops. Never allocates.
    void Mix(int16_t* out, int frames, int outputRate);

private:
    float SampleAt(int64_t frame, int channel) const;
    float Interpolated(int channel) const;

    PcmSound m_sound;
    std::span<const int16_t> m_samples;  // where the sound's samples lie, in memory or mapped
    double m_position = 0;
    double m_mixStart = 0;  // the position where the last mix began
    double m_frequency = 0;
    float m_gain = 1.0F;
    bool m_playing = false;
};

}  // namespace tle
