#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "playback/pixel_image.h"
#include "playback/wave_columns.h"
#include "playback/wave_panel_place.h"
#include "timing/timeline.h"
#include "timing/timing_state.h"
#include "timing/unsure_marks.h"

namespace tle {

// The wave panel's picture and what the display tick keeps between ticks. The view's coordinates
// (ViewBeginPoint, LastBeginPoint, LastEndPoint, LastCursorPoint) live in WavePanelPlace, with the
// rest of the window's geometry.
struct WaveView {
    bool FullRepaint = true;      // the next tick paints the whole view
    int64_t LastShownPos = -100;  // PlayPos when last painted; -100 makes the next tick paint
    int LastFocusSub = -1;
    std::string LabelBigTime = "0:00:00.0";
    PixelImage Picture;  // PaintWav, one column per point
    // Where the auto-timing put the lines it doubts, one mark a subtitle; drawn in their own colour
    // while the document has as many subtitles as marks.
    std::vector<UnsureMark> Unsure;
};

// What the display tick asks of the timing engine.
class WaveFocus {
public:
    virtual ~WaveFocus() = default;
    // Puts the subtitle under the play cursor, or the nearest one in view, in focus.
    virtual void FindCursorSubInWav() = 0;
    // Repaints the stretch around subtitle SUB (through RefreshWav).
    virtual void RefSubAround(int sub) = 0;
};

// The scrolling waveform of the wave panel: the display tick scrolls the picture already drawn with
// the play cursor and paints only what changed, or everything when a full repaint is due.
class WaveDisplay {
public:
    WaveDisplay(WaveView& view, TimingPlace& place, WavePanelPlace& panel, const TimingSettings& settings,
                const std::vector<int8_t>& waveSummary, const Magnets& magnets, Document& doc,
                Timeline& timeline, WaveFocus& focus)
        : m_view(view),
          m_place(place),
          m_panel(panel),
          m_settings(settings),
          m_summary(waveSummary),
          m_magnets(magnets),
          m_doc(doc),
          m_timeline(timeline),
          m_focus(focus) {}

    // Timer4ShowWavTimer. True when the cursor had moved and the view was brought up to date.
    bool Tick(bool waveDragging);
    // Paints summary points BEGIN..END with the cursor at CURSOR; moves ViewBeginPoint to the view
    // that has CURSOR in its middle.
    void RefreshWav(int64_t begin, int64_t cursor, int64_t end, bool showCursor);
    // A new panel size: a fresh picture, painted whole at the next tick.
    void Resize(int width, int height);
    // Entering editing: the next tick paints everything and the focus starts afresh.
    void Reset();

private:
    int Width() const { return m_view.Picture.Width(); }
    int64_t ViewBeginFor(int64_t cursor) const;
    void UpdateFocus();
    void Scroll(int64_t begin, int64_t cursor, int64_t end);
    void SetFocusStretch(WaveColumns& scene);

    WaveView& m_view;
    TimingPlace& m_place;
    WavePanelPlace& m_panel;
    const TimingSettings& m_settings;
    const std::vector<int8_t>& m_summary;
    const Magnets& m_magnets;
    Document& m_doc;
    Timeline& m_timeline;
    WaveFocus& m_focus;
};

}  // namespace tle
