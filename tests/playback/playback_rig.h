#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "playback/playback_control.h"
#include "support/fake_clock.h"
#include "timing/timing_rig.h"

namespace tle::test {

// A sound buffer whose position runs with the fake clock at the set frequency, stopping at its end,
// as the device's does. Remembers where it was placed and when it was started.
class ClockedSound final : public SoundOutput {
public:
    ClockedSound(const FakeClock& clock, int sampleRate, int64_t lengthMs)
        : m_clock(clock), m_rate(sampleRate), m_length(lengthMs), m_frequency(sampleRate), m_at(clock.now) {}

    bool Open(PcmSound) override { return true; }
    void Close() override {}
    void Start() override {
        Settle();
        if (!m_playing) ++starts;
        m_playing = m_pos < static_cast<double>(m_length);
    }
    void Stop() override {
        Settle();
        m_playing = false;
    }
    void SetVolume(int) override {}
    void SetFrequency(double f) override {
        Settle();
        m_frequency = f;
    }
    int64_t PositionMs() const override {
        Settle();
        return static_cast<int64_t>(std::floor(m_pos));
    }
    void SetPositionMs(int64_t ms) override {
        Settle();
        m_pos = static_cast<double>(std::clamp<int64_t>(ms, 0, m_length));
        placed.push_back(ms);
    }
    bool Silent() const override { return false; }
    bool Playing() const {
        Settle();
        return m_playing;
    }
    double Frequency() const { return m_frequency; }

    std::vector<int64_t> placed;  // every SetPositionMs
    int starts = 0;               // starts of a stopped buffer

private:
    void Settle() const {
        if (m_playing) {
            m_pos += static_cast<double>(m_clock.now - m_at) * m_frequency / m_rate;
            if (m_pos >= static_cast<double>(m_length)) {
                m_pos = static_cast<double>(m_length);
                m_playing = false;
            }
        }
        m_at = m_clock.now;
    }

    const FakeClock& m_clock;
    int m_rate;
    int64_t m_length;
    double m_frequency;
    mutable double m_pos = 0;
    mutable bool m_playing = false;
    mutable int64_t m_at;
};

// A picture that runs at normal speed with the fake clock while playing, and logs what it is told.
class RecordingPlayer final : public VideoPlayer {
public:
    explicit RecordingPlayer(const FakeClock& clock) : m_clock(clock), m_at(clock.now) {}

    bool Open(const std::string&) override { return true; }
    void Close() override {}
    double DurationSeconds() const override { return 0; }
    double FrameRate() const override { return 25; }
    int SourceWidth() const override { return 0; }
    int SourceHeight() const override { return 0; }
    double PositionSeconds() const override {
        Settle();
        return m_ms / 1000.0;
    }
    void Seek(double seconds) override {
        Settle();
        m_ms = seconds * 1000.0;
        m_landAt = m_clock.now + seekLatencyMs;
        log.push_back("seek " + std::to_string(static_cast<int64_t>(std::lround(m_ms))));
    }
    void Play() override {
        Settle();
        playing = true;
        log.push_back("play");
    }
    void Pause() override {
        Settle();
        playing = false;
        log.push_back("pause");
    }
    void SetMuted(bool) override {}
    // Logged when it changes, as the real player only then asks for it.
    void SetSpeed(double factor) override {
        Settle();
        if (factor == speed) return;
        speed = factor;
        char text[32];
        std::snprintf(text, sizeof text, "speed %.3f", factor);
        log.push_back(text);
    }

    // Puts the picture at MS without logging it.
    void Place(double ms) {
        Settle();
        m_ms = ms;
    }
    std::string Log() const {
        std::string s;
        for (const std::string& e : log)
            s += (s.empty() ? "" : ", ") + e;
        return s;
    }

    std::vector<std::string> log;
    bool playing = false;
    double speed = 1;
    int64_t seekLatencyMs = 0;  // how long a sought picture stands before it runs

private:
    void Settle() const {
        const int64_t from = std::max(m_at, m_landAt);
        if (playing && m_clock.now > from) m_ms += static_cast<double>(m_clock.now - from) * speed;
        m_at = m_clock.now;
    }

    const FakeClock& m_clock;
    mutable double m_ms = 0;
    mutable int64_t m_at;
    int64_t m_landAt = 0;
};

// The playback control over an in-memory document, a clocked sound of LENGTHMS at 48 kHz and a
// recording player. The media lasts MEDIAPOINTS centiseconds.
struct PlaybackRig {
    explicit PlaybackRig(int mediaPoints = 10000, int64_t soundMs = -1)
        : timing(mediaPoints),
          sound(clock, 48000, soundMs < 0 ? int64_t{mediaPoints} * 10 : soundMs),
          player(clock) {
        media.FrameTime = 41;
        media.SampleRate = 48000;
        media.SoundLengthMs = soundMs < 0 ? int64_t{mediaPoints} * 10 : soundMs;
        media.VideoSourceWidth = 0;
    }

    // Runs playback ticks every TICKMS for DURATIONMS.
    void Run(int64_t durationMs, int tickMs = 20) {
        for (int64_t t = 0; t < durationMs; t += tickMs) {
            clock.Advance(tickMs);
            control.PlaybackStep(true);
        }
    }
    int64_t& PlayPos() { return timing.place.PlayPos; }

    FakeClock clock;
    TimingRig timing;
    Playback playback;
    MediaFacts& media = timing.place.Media;
    Settings settings;
    ClockedSound sound;
    RecordingPlayer player;
    PlaybackControl control{playback, timing.place,          timing.doc, timing.timeline, media,
                            settings, {sound, player, clock}};
};

}  // namespace tle::test
