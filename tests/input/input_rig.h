#pragma once

#include <utility>
#include <vector>

#include "input/input_targets.h"
#include "playback/playback_rig.h"
#include "playback/wave_view.h"
#include "timing/edit_history.h"

namespace tle::test {

// The real timing engine and playback control over an in-memory document, with a recording player
// and a clocked sound, the undo history and the statistics: what the keyboard and mouse act on.
struct InputRig : PlaybackRig {
    explicit InputRig(int mediaPoints = 10000) : PlaybackRig(mediaPoints) {
        timing.settings.KeyStepPosition = 3;
        timing.settings.StepDivisor = 1;
        layout.PanelWavTop = 400;
        layout.PanelWavWidth = 800;
        layout.LabelStrHeight = 30;
        layout.VideoWindHeight = 300;
        playback.PlayRate = 0;
    }

    // Replaces the subtitles, puts CURSOR in focus and starts the undo history here.
    void Subs(const std::vector<std::pair<Centis, Centis>>& spans, int cursor) {
        timing.SetSubs(spans);
        timing.timeline.CursorSub = cursor;
        history.Reset();
    }
    std::vector<std::pair<Centis, Centis>> Spans() const { return timing.Spans(); }

    WaveView wave;
    WorkStats stats;
    GestureIds gestures;
    InputLayout layout;
    EditHistory history{timing.doc, timing.timeline, timing.place, timing.engine, timing.files};
    InputTargets targets{timing.engine,   timing.doc, timing.timeline, timing.place, timing.panel,
                         timing.settings, settings,   timing.views,    control,      playback,
                         media,           wave,       history,         stats};
};

}  // namespace tle::test
