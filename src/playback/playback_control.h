#pragma once

#include <cstdint>

#include "document/document.h"
#include "files/settings.h"
#include "platform/clock.h"
#include "platform/sound_output.h"
#include "platform/video_player.h"
#include "playback/playback_state.h"
#include "timing/timeline.h"
#include "timing/timing_state.h"

namespace tle {

struct PlaybackPorts {
    SoundOutput& Sound;
    VideoPlayer& Player;
    const Clock& Time;
};

// Turns PlayRate into sound and keeps the play cursor in step with it: the sound is the editor's
// clock and the picture follows. Also keeps playback inside the play regions of the play modes.
// Reads PlayPos and MediaLength from PLACE and writes PlayPos there; reads Sing (pitch mode) and
// TimeEdge (head and tail length) from SETTINGS at every call.
class PlaybackControl {
public:
    PlaybackControl(Playback& playback, TimingPlace& place, const Document& doc, const Timeline& timeline,
                    const MediaFacts& media, const Settings& settings, PlaybackPorts ports)
        : m_play(playback),
          m_place(place),
          m_doc(doc),
          m_timeline(timeline),
          m_media(media),
          m_settings(settings),
          m_ports(ports) {}

    // The playback step of Timer2GetMouseXYTimer, after the pointer step: moves PlayPos by the rate,
    // steers the sound and lets the picture follow. With no window of ours active it stops instead.
    void PlaybackStep(bool windowActive);

    // Keeps playback inside the play regions; may move PlayPos and recompute the regions.
    void CheckEdge(int64_t position);
    void RefreshEdge();
    // On every display tick: a stretch around the cursor when the wave holds no subtitle.
    void ApplyDefaultRegions();

    // Plays from T ms (a place the user chose).
    void PlaySoundFrom(int64_t t);
    // A key or click starts normal play at T that holds until the pointer moves on; the picture
    // starts three frames ahead, as it takes a moment to run.
    void PlayFrom(int64_t t);
    // Moves the cursor to T without starting anything: the picture to T + VIDEOLEADMS, the sound to T.
    void PlaceCursor(int64_t t, int videoLeadMs = 0);
    // Jumps the play cursor to POINT ms, in 0..the end: picture and sound there, sound playing, the
    // regions recomputed. The caller then runs FindCursorSubInWav and asks for a full repaint.
    void VideoGoto(int64_t point);

    // The last ms the cursor may reach: the end of the media, or of the sound when that is shorter
    // or the media's length is not known.
    int64_t EndMs() const;

private:
    void StopWhenInactive();
    void StepNormal();
    void StepOther();
    int64_t StepMs();
    void SetTickOffset(int64_t t);
    void Follow();
    double Frequency(double rate) const;

    Playback& m_play;
    TimingPlace& m_place;
    const Document& m_doc;
    const Timeline& m_timeline;
    const MediaFacts& m_media;
    const Settings& m_settings;
    PlaybackPorts m_ports;
};

// How long the sound lasts, in ms.
int64_t SoundLengthMs(const PcmSound& sound);

// The sound's volume in hundredths of a decibel from the volume slider (0..4): 0 at the top,
// -1600 at the bottom; -2000 when Shift or Ctrl is held as the sound opens.
int PlaybackVolume(int volumePosition, bool modifierHeld);

}  // namespace tle
