#pragma once

#include <cstdint>
#include <vector>

#include "app/editor_views.h"
#include "app/form_view.h"
#include "playback/wave_panel_place.h"
#include "playback/wave_view.h"
#include "timing/caption_labels.h"
#include "timing/timing_session.h"

namespace tle {

// The wave panel presented: the scrolling waveform of the display tick, the clock and the running
// captions above it, each told to the window (TICKS) only where it changed. VIEW and SHOWN are the
// editor's window state and what the window last showed of it.
class WavePresenter {
public:
    WavePresenter(TimingSession& session, WavePanelPlace& panel, const std::vector<int8_t>& summary,
                  WaveFocus& focus, TickView& ticks, FormView& view, FormView& shown)
        : Display(View, session.Place, panel, session.Settings, summary, session.Magnets, session.Doc,
                  session.Timeline, focus),
          m_session(session),
          m_panel(panel),
          m_ticks(ticks),
          m_view(view),
          m_shown(shown) {}

    // The display tick's part on the wave panel: true when the cursor had moved and the view, the
    // clock and the columns that changed were shown.
    bool Tick(bool waveDragging);
    // The captions at the play cursor's subtitles, those that changed.
    void ShowCaptions();
    // Entering editing: no caption counts as shown.
    void ForgetCaptions(int neverShownLeft);

    WaveView View;        // the wave panel's picture and the tick's memory
    WaveDisplay Display;  // the display tick and the wave panel's painting

private:
    void ShowClock();
    void ShowWaveChanges(int64_t lastBegin, int64_t lastCursor, bool fullRepaint);

    TimingSession& m_session;
    WavePanelPlace& m_panel;
    TickView& m_ticks;
    FormView& m_view;
    FormView& m_shown;
    CaptionLabels m_shownCaptions;
};

}  // namespace tle
