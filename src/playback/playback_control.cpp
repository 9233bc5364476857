#include "playback/playback_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "playback/play_regions.h"
#include "playback/video_follow.h"

namespace tle {

int PlaybackVolume(int volumePosition, bool modifierHeld) {
    return modifierHeld ? -2000 : (std::clamp(volumePosition, 0, 4) - 4) * 400;
}

int64_t SoundLengthMs(const PcmSound& sound) {
    if (sound.Channels <= 0 || sound.SampleRate <= 0) return 0;
    const auto frames = static_cast<int64_t>(sound.Data().size()) / sound.Channels;
    return frames * 1000 / sound.SampleRate;
}

int64_t PlaybackControl::EndMs() const {
    const int64_t media = int64_t{m_place.Media.MediaLength} * 10;
    const int64_t sound = m_media.SoundLengthMs;
    if (media > 0 && sound > 0) return std::min(media, sound);
    return std::max<int64_t>(std::max(media, sound), 0);
}

void PlaybackControl::PlaybackStep(bool windowActive) {
    if (!windowActive) {
        m_play.LastStepMs = m_ports.Time.NowMs();
        StopWhenInactive();
        return;
    }
    if (m_play.PlayRate == 0) {
        m_play.LastStepMs = m_ports.Time.NowMs();
        m_ports.Sound.Stop();
        Follow();
    } else if (m_play.PlayRate == 1) {
        m_play.LastStepMs = m_ports.Time.NowMs();
        StepNormal();
    } else {
        StepOther();
    }
}

void PlaybackControl::StopWhenInactive() {
    m_play.PlayRate = 0;
    const int64_t drift = VideoDrift(m_ports.Player, m_place.PlayPos);
    if (std::abs(drift) > static_cast<int64_t>(0.7 * m_media.FrameTime)) {
        m_ports.Player.Seek(static_cast<double>(m_place.PlayPos) / 1000.0);
    }
    m_ports.Player.Pause();
    m_ports.Sound.Stop();
}

// Normal speed: the cursor is what is heard.
void PlaybackControl::StepNormal() {
    SoundOutput& sound = m_ports.Sound;
    sound.SetFrequency(m_media.SampleRate);
    int64_t p = sound.PositionMs();
    sound.Start();
    // At the end the sound stops rather than running on past the media.
    const bool atEnd = p >= EndMs();
    if (atEnd) {
        sound.Stop();
        p = EndMs();
    }
    m_place.PlayPos = std::max<int64_t>(p, 0);
    CheckEdge(m_place.PlayPos);
    if (std::abs(m_place.PlayPos - p) > m_media.FrameTime / 2) {
        SetTickOffset(m_place.PlayPos);
        sound.Start();
    }
    Follow();
}

// Every other speed and backwards. Forward in pitch mode the cursor is what is heard; otherwise it is
// stepped by the time that passed, and the sound is restarted at the cursor whenever the two have
// drifted two frames apart: backwards, and slowly in jump mode, the sound comes as short forward
// snippets.
void PlaybackControl::StepOther() {
    SoundOutput& sound = m_ports.Sound;
    const double rate = m_play.PlayRate;
    const int64_t step = StepMs();
    if (m_settings.Sing) {
        sound.SetFrequency(Frequency(rate));
        const int64_t p = sound.PositionMs();
        sound.Start();
        m_place.PlayPos = rate > 0 ? p : std::max<int64_t>(m_place.PlayPos + step, 0);
    } else {
        sound.SetFrequency(m_media.SampleRate);
        m_place.PlayPos = std::max<int64_t>(m_place.PlayPos + step, 0);
    }
    const int64_t lastPointMs = (static_cast<int64_t>(m_timeline.WavSelect.size()) - 1) * 10;
    if (m_place.PlayPos > lastPointMs) m_place.PlayPos = 0;
    m_place.PlayPos = std::min(m_place.PlayPos, EndMs());
    CheckEdge(m_place.PlayPos);
    const bool atEnd = rate > 0 ? m_place.PlayPos >= EndMs() : m_place.PlayPos <= 0;
    if (atEnd) {
        sound.Stop();  // a snippet restarted again and again at an end would only buzz
    } else if (std::abs(m_place.PlayPos - sound.PositionMs()) > 2 * int64_t{m_media.FrameTime}) {
        SetTickOffset(m_place.PlayPos);
        sound.Start();
    }
    Follow();
}

// How far the stepped cursor moves: the time since the last step at the rate, so that every speed
// runs in real time however often the timer fires. A stall counts as a few frames at most.
int64_t PlaybackControl::StepMs() {
    const int64_t now = m_ports.Time.NowMs();
    const int64_t nominal = std::clamp(m_media.FrameTime / 2, 10, 49);
    const int64_t elapsed = m_play.LastStepMs < 0
                                ? nominal
                                : std::clamp<int64_t>(now - m_play.LastStepMs, 0, 4 * m_media.FrameTime);
    m_play.LastStepMs = now;
    const double exact = static_cast<double>(elapsed) * m_play.PlayRate + m_play.StepCarry;
    const double whole = std::trunc(exact);
    m_play.StepCarry = exact - whole;
    return static_cast<int64_t>(whole);
}

// A tick places the sound on the 5 ms boundary at or before T.
void PlaybackControl::SetTickOffset(int64_t t) {
    m_ports.Sound.SetPositionMs(std::max<int64_t>(t, 0) / 5 * 5);
}

double PlaybackControl::Frequency(double rate) const {
    return std::trunc(std::abs(rate) * m_media.SampleRate);
}

void PlaybackControl::Follow() {
    FollowVideo(m_ports.Player, m_play.Picture, m_place.PlayPos, m_play.PlayRate, m_media.FrameTime,
                m_media.VideoSourceWidth);
}

void PlaybackControl::CheckEdge(int64_t position) {
    if (m_doc.Subs.empty()) return;
    const PlayModes& modes = m_play.Modes;
    const PlayRegions& r = m_play.Regions;
    if (!modes.Any() && r.PrevEnd < position && position < r.NextStart) return;
    if (m_play.PlayRate >= 0) {
        if (position < r.CurStart && modes.DialogOnly) m_place.PlayPos = r.CurStart;
        if (position < r.CurEnd) return;
        if (modes.LoopPlay) {
            m_place.PlayPos = r.CurStart;
            return;
        }
        if (modes.DialogOnly) m_place.PlayPos = r.NextStart;
    } else {
        if (position > r.CurEnd && modes.DialogOnly) m_place.PlayPos = r.CurEnd;
        if (position > r.CurStart) return;
        if (modes.LoopPlay) {
            m_place.PlayPos = r.CurEnd;
            return;
        }
        if (modes.DialogOnly) m_place.PlayPos = r.PrevEnd;
    }
    RefreshEdge();
}

void PlaybackControl::RefreshEdge() {
    RegionInput in;
    in.Subs = m_doc.Subs;
    in.WavSelect = m_timeline.WavSelect;
    in.SubsInMedia = m_timeline.SubsInMedia;
    in.SubCurr = m_doc.SubCurr;
    in.PlayPos = m_place.PlayPos;
    in.PlayRate = m_play.PlayRate;
    in.HeadTailOnly = m_play.Modes.HeadTailOnly;
    in.HeadTailLength = HeadTailLength(m_settings.TimeEdge);
    if (const auto regions = ComputePlayRegions(in)) m_play.Regions = *regions;
}

void PlaybackControl::ApplyDefaultRegions() {
    if (!DefaultRegionsApply(m_doc.Subs, m_timeline.WavSelect)) return;
    const int64_t lastPoint = std::max<int64_t>(static_cast<int64_t>(m_timeline.WavSelect.size()) - 1, 0);
    m_play.Regions = DefaultPlayRegions(m_place.PlayPos, lastPoint * 10);
}

void PlaybackControl::PlaySoundFrom(int64_t t) {
    m_ports.Sound.SetPositionMs(std::max<int64_t>(t, 0));
    m_ports.Sound.Start();
}

void PlaybackControl::PlayFrom(int64_t t) {
    m_play.Picture.Landing = false;  // a jump is no seek of the following's to learn from
    m_play.HoldPlay = 1;
    m_play.PlayRate = 1;
    m_place.PlayPos = std::clamp<int64_t>(t, 0, EndMs());
    PlaySoundFrom(m_place.PlayPos);
    m_ports.Player.Seek(static_cast<double>(m_place.PlayPos + 3 * int64_t{m_media.FrameTime}) / 1000.0);
    m_ports.Player.Play();
}

void PlaybackControl::PlaceCursor(int64_t t, int videoLeadMs) {
    m_play.Picture.Landing = false;
    m_place.PlayPos = std::clamp<int64_t>(t, 0, EndMs());
    m_ports.Player.Seek(static_cast<double>(m_place.PlayPos + videoLeadMs) / 1000.0);
    m_ports.Sound.SetPositionMs(m_place.PlayPos);
}

void PlaybackControl::VideoGoto(int64_t point) {
    m_play.Picture.Landing = false;
    m_place.PlayPos = std::clamp<int64_t>(point, 0, EndMs());
    m_ports.Player.Seek(static_cast<double>(m_place.PlayPos) / 1000.0);
    PlaySoundFrom(m_place.PlayPos);
    RefreshEdge();
}

}  // namespace tle
