#include "playback/wave_view.h"

#include <algorithm>
#include <cstdlib>

#include "document/time_codes.h"
#include "playback/wave_columns.h"
#include "playback/wave_map.h"

namespace tle {
namespace {

// Summary points come in pairs: a view or a cursor always starts a pair.
int64_t Even(int64_t s) {
    return s - s % 2;
}

}  // namespace

void WaveDisplay::Resize(int width, int height) {
    if (width == Width() && height == m_view.Picture.Height()) return;
    m_view.Picture.Resize(width, height);
    m_panel.PanelWavWidth = std::max(width, 0);
    m_view.FullRepaint = true;
    m_view.LastShownPos = -100;
}

void WaveDisplay::Reset() {
    m_view.FullRepaint = true;
    m_view.LastShownPos = -100;
    m_view.LastFocusSub = -1;
    m_panel.LastBeginPoint = m_panel.LastEndPoint = -1;
}

// The cursor stays in the middle of the view, except near the media's start and end.
int64_t WaveDisplay::ViewBeginFor(int64_t cursor) const {
    int64_t begin = std::max<int64_t>(cursor - Width(), 0);
    begin = std::min<int64_t>(begin, (int64_t{m_place.Media.MediaLength} - Width()) * 2);
    return Even(std::max<int64_t>(begin, 0));
}

bool WaveDisplay::Tick(bool waveDragging) {
    int64_t& playPos = m_place.PlayPos;
    playPos = std::max<int64_t>(playPos, 0);
    if (std::abs(m_view.LastShownPos - playPos) < 10) return false;
    m_view.LastShownPos = playPos;
    m_view.LabelBigTime = IntToTimeAssStr(static_cast<Centis>(playPos / 10)).substr(0, 9);
    if (!waveDragging) UpdateFocus();
    const int64_t cursor = Even(std::max<int64_t>(playPos / 5, 0));
    const int64_t begin = ViewBeginFor(cursor);
    const int64_t end = begin + 2 * int64_t{Width()};
    m_panel.ViewBeginPoint = static_cast<int>(begin);
    const int focus = m_timeline.CursorSub;
    if (focus != m_view.LastFocusSub) {
        m_focus.RefSubAround(m_view.LastFocusSub);
        m_focus.RefSubAround(focus);
    }
    if (m_view.FullRepaint) {
        RefreshWav(begin, cursor, end, true);
        m_view.FullRepaint = false;
    } else {
        Scroll(begin, cursor, end);
    }
    m_panel.LastBeginPoint = static_cast<int>(begin);
    m_panel.LastEndPoint = static_cast<int>(end);
    m_panel.LastCursorPoint = static_cast<int>(cursor);
    m_view.LastFocusSub = focus;
    return true;
}

// The subtitle under the pointer while it is over the panel, else the one the play cursor is in.
void WaveDisplay::UpdateFocus() {
    if (m_place.MouseOverWave && m_panel.MouseX >= m_panel.PanelWavLeft) {
        const int64_t q = m_panel.ViewBeginPoint / 2 + m_panel.MouseX - m_panel.PanelWavLeft;
        const int sub = CoveringIn(m_timeline.WavSelect, q);
        if (sub >= 0) m_timeline.CursorSub = sub;
        return;
    }
    m_focus.FindCursorSubInWav();
}

// Moves the picture with the view and paints the old cursor away, the new cursor and the strip the
// move uncovered.
void WaveDisplay::Scroll(int64_t begin, int64_t cursor, int64_t end) {
    const int64_t lastCursor = m_panel.LastCursorPoint;
    RefreshWav(lastCursor - 8, lastCursor, lastCursor + 8, false);
    const int64_t d = begin - m_panel.LastBeginPoint;
    if (d == 0) {
        // The cursor may have moved either way while the view stood still.
        RefreshWav(std::min(lastCursor, cursor) - 8, cursor, std::max(lastCursor, cursor) + 8, true);
        return;
    }
    m_view.Picture.ShiftColumns(static_cast<int>(std::clamp<int64_t>(-d / 2, -Width(), Width())));
    RefreshWav(cursor - 8, cursor, cursor + 8, true);
    if (d > 0) {
        RefreshWav(m_panel.LastEndPoint, cursor, end, true);
    } else {
        RefreshWav(begin, cursor, m_panel.LastBeginPoint, true);
    }
}

void WaveDisplay::RefreshWav(int64_t begin, int64_t cursor, int64_t end, bool showCursor) {
    const int64_t lastPair = static_cast<int64_t>(m_summary.size()) - 2;
    if (Width() <= 0 || lastPair < 0) return;
    const int64_t viewBegin = ViewBeginFor(cursor);
    m_panel.ViewBeginPoint = static_cast<int>(viewBegin);
    begin = std::clamp<int64_t>(Even(std::max(begin, viewBegin)), 0, lastPair);
    end = std::clamp<int64_t>(Even(std::min(end, viewBegin + 2 * int64_t{Width()})), 0, lastPair);
    end = std::max(end, begin);

    WaveColumns scene;
    scene.Summary = m_summary;
    scene.WavSelect = m_timeline.WavSelect;
    scene.MagnetsIn = m_magnets.In;
    scene.MagnetsOut = m_magnets.Out;
    scene.UseMagnet = m_settings.UseMagnet;
    scene.ShotsMs = m_magnets.Shots.Shots;
    scene.ViewBegin = viewBegin;
    scene.Cursor = Even(cursor);
    scene.ShowCursor = showCursor;
    scene.Subs = m_doc.Subs;
    scene.Unsure = m_view.Unsure;
    SetFocusStretch(scene);
    const int underCursor = PaintWaveColumns(m_view.Picture, scene, begin, end);
    if (underCursor >= 0) m_doc.SubCurr = underCursor;
}

// The focused subtitle's span, and its zone: up to the middle of the gaps on either side, or while
// the pointer is over the panel, up to the neighbours themselves.
void WaveDisplay::SetFocusStretch(WaveColumns& scene) {
    const int count = static_cast<int>(m_doc.Subs.size());
    int& c = m_timeline.CursorSub;
    c = std::min(c, count - 1);
    if (c < 0) return;
    const auto sub = [this](int i) -> const TSub& { return m_doc.Subs[static_cast<size_t>(i)]; };
    const int64_t in = sub(c).TimeIn;
    const int64_t out = sub(c).TimeOut;
    scene.SpanFrom = 2 * in;
    scene.SpanTo = 2 * out;
    const bool overWave = m_place.MouseOverWave;
    if (c == 0) {
        scene.ZoneFrom = 0;
    } else {
        const int64_t prevOut = sub(c - 1).TimeOut;
        scene.ZoneFrom = overWave ? 2 * (prevOut + 1) : 2 * (in - (in - prevOut) / 2 + 1);
    }
    if (c == count - 1) {
        const int64_t lastPoint = static_cast<int64_t>(m_timeline.WavSelect.size()) - 1;
        scene.ZoneTo = std::min(scene.ViewBegin + 2 * int64_t{Width()}, 2 * lastPoint);
    } else {
        const int64_t nextIn = sub(c + 1).TimeIn;
        scene.ZoneTo = overWave ? 2 * (nextIn - 1) : 2 * ((nextIn - out) / 2 + out - 1);
    }
}

}  // namespace tle
