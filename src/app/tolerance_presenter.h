#pragma once

#include <cstdint>
#include <optional>

#include "app/editor_views.h"
#include "document/document.h"
#include "playback/pixel_image.h"
#include "playback/wave_panel_place.h"
#include "timing/timeline.h"
#include "timing/timing_state.h"

namespace tle {

// Where the tolerance chart lies on the main toolbar, and the size of its hint LabelTolerSrt.
struct ToleranceChartPlace {
    int Left = 0;
    int Width = 0;
    int Height = 72;
    int HintWidth = 200;
    int HintHeight = 16;
};

// The tolerance chart on the main toolbar: every subtitle a dot by how far its in-point lies from
// the speech onset, lit while the pointer is over it; the dot under the pointer names its subtitle
// and a click jumps there. It is told whether a file is being edited and how much of it has been
// played, and returns what the editor has to do; it paints into its own picture and tells the window
// through TICKS.
class TolerancePresenter {
public:
    TolerancePresenter(Document& doc, Timeline& timeline, const TimingPlace& place, WavePanelPlace& panel,
                       TickView& ticks)
        : m_doc(doc), m_timeline(timeline), m_place(place), m_panel(panel), m_ticks(ticks) {}

    // A new width moves every dot to its subtitle's share of the new width.
    void Resized(const ToleranceChartPlace& place, bool editing, double played);
    // Every dot at its subtitle's share of the chart's width: the engine measures the tolerances,
    // the chart places them.
    void PlaceTolerances();
    void Paint(bool editing, double played);
    // Coming over the chart lights it; true when every timing is to be measured afresh.
    bool MouseEnter(bool editing);
    void MouseLeave(bool editing, double played);
    // The dot under the pointer puts its subtitle in focus and shows its text beside the pointer.
    void MouseMove(bool editing, int x, int y);
    // Where a click jumps the play cursor to (ms), if anywhere.
    std::optional<int64_t> Click(bool editing) const;

    // Leaving editing: the hint goes.
    void HideHint() { ShowHint({}); }

    const PixelImage& Picture() const { return m_picture; }
    const ToleranceHintView& Hint() const { return m_hint; }

private:
    void ShowHint(ToleranceHintView hint);

    Document& m_doc;
    Timeline& m_timeline;
    const TimingPlace& m_place;
    WavePanelPlace& m_panel;
    TickView& m_ticks;
    PixelImage m_picture;
    ToleranceChartPlace m_chartPlace;
    ToleranceHintView m_hint;  // LabelTolerSrt; shown, the chart is lit
};

}  // namespace tle
