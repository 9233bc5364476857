/*
 * Turns presses, moves and releases on the wave panel into timing edits, focus changes and
 * playback. A press either edits at once or starts a drag; while WaveDragging is set, moves go to
 * Drag, otherwise to Hover, which picks the subtitle that the next press will act on. A drag
 * measures from the values StartDrag stored, so those must stay in place until the release. Each
 * drag is recorded in the history once, at the release, under the id taken at the press. Panel
 * pixels become points by adding half of the panel's begin point, and points times 10 are
 * milliseconds.
 */
#include "input/wave_panel_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "playback/play_regions.h"

namespace tle {

DragKind DragKindFor(const HeldKeys& held) {
    // Both keys have to be tested first, or Ctrl with Shift would come out as a plain elastic
    // drag.
    if (held.Ctrl && held.Shift) return DragKind::kQueueElastic;
    if (held.Ctrl) return DragKind::kElastic;
    if (held.Shift) return DragKind::kQueue;
    return DragKind::kPlain;
}

int DragMouseIcon(DragKind kind) {
    switch (kind) {
        case DragKind::kQueueElastic:
            return 7;
        case DragKind::kElastic:
            return 5;
        case DragKind::kQueue:
            return 6;
        case DragKind::kPlain:
            return 3;
    }
    return 3;
}

void WavePanelMouse::Repaint() {
    m_t.Wave.LastShownPos = -100;
    m_t.Wave.FullRepaint = true;
}

// With click play on, a click that edits also plays from MS at normal speed, held.
void WavePanelMouse::ClickPlay(int64_t ms) {
    if (m_t.User.WCWP) m_t.Player.PlayFrom(ms);
}

void WavePanelMouse::PlaceHere(int64_t point) {
    m_t.Engine.MoveToHere(point);
    m_t.Engine.FindCursorSubInWav(WaveWindowOf(m_t.Panel));
    ShowEdits(m_t);
    m_t.Wave.FullRepaint = true;
    ClickPlay(point * 10);
}

WaveMouseOutcome WavePanelMouse::PaintWavMouseDown(const PointerEvent& e) {
    const int64_t point = ClickPoint(e.X);
    m_t.Place.ShiftHeld = e.Held.Shift;
    // This test comes before the band test, so the middle button fills a gap at any height of the
    // panel. Over a covered point it falls through: in the band it edits nothing when a subtitle
    // has the focus, and outside the band it drags like the other buttons.
    if (e.Button == PointerButton::Middle && !IsCovered(m_t.Timeline.WavSelect, point)) {
        PlaceHere(point);
        m_t.History.Record({m_gestures.Next(), false});
        return {};
    }
    if (InMiddleBand(e.Y)) {
        if (Click(e)) m_t.History.Record({m_gestures.Next(), false});
        ++m_t.Stats.ClickCount;
        return {};
    }
    if (m_t.Timeline.CursorSub < 0) return {};
    StartDrag(e);
    return {std::nullopt, DragMouseIcon(Kind), false};
}

// A click in the middle band; true when it may have edited.
bool WavePanelMouse::Click(const PointerEvent& e) {
    const int64_t point = ClickPoint(e.X);
    if (m_t.Timeline.CursorSub < 0) {
        PlaceHere(point);
        return true;
    }
    switch (e.Button) {
        case PointerButton::Left:
            // The cut is measured from ViewBeginPoint with 2 points added, while the playback
            // below is measured from LastBeginPoint. With ViewBeginPoint 2000 and X 50 the cut is
            // asked for at 1052.
            m_t.Engine.CutInAt(CutPoint(e.X));
            ShowEdits(m_t);
            ClickPlay(point * 10);
            return true;
        case PointerButton::Right:
            m_t.Engine.CutOutAt(CutPoint(e.X));
            ShowEdits(m_t);
            // The lead-up to the new out-point is heard.
            ClickPlay(std::max<int64_t>(point * 10 - HeadTailLength(m_t.User.TimeEdge) / 2, 0));
            return true;
        default:
            return false;
    }
}

// Needs a valid CursorSub, which the caller has checked. GrabInX is the pixel of the in-point at
// the press: TimeIn 1200 with ViewBeginPoint 2000 gives 200.
void WavePanelMouse::StartDrag(const PointerEvent& e) {
    WaveDragging = true;
    LastDragX = e.X;
    GrabX = e.X;
    const TSub& s = m_t.Doc.Subs[static_cast<size_t>(m_t.Timeline.CursorSub)];
    m_t.Panel.GrabInX = s.TimeIn - m_t.Panel.ViewBeginPoint / 2;
    Kind = DragKindFor(e.Held);
    // The copy has to be taken before the first step moves anything, because ElasticRelease scales
    // from these times.
    if (Kind == DragKind::kElastic || Kind == DragKind::kQueueElastic) m_t.Doc.SubsAtGrab = m_t.Doc.Subs;
    m_dragGesture = m_gestures.Next();
    ++m_t.Stats.DragCount;
}

WaveMouseOutcome WavePanelMouse::PaintWavMouseMove(const PointerEvent& e) {
    m_t.Place.ShiftHeld = e.Held.Shift;
    if (WaveDragging) {
        Drag(e.X);
        return {};
    }
    const WaveCursorChoice cursor = WaveCursorFor(e.Y, e.Held);
    Hover(e.X);
    return {cursor, 0, false};
}

// The subtitle follows the pointer, only ever in the direction the pointer moves.
void WavePanelMouse::Drag(int x) {
    const int c = m_t.Timeline.CursorSub;
    if (c < 0 || c >= static_cast<int>(m_t.Doc.Subs.size())) return;
    const int cur = m_t.Doc.Subs[static_cast<size_t>(c)].TimeIn - m_t.Panel.ViewBeginPoint / 2;
    // The target is worked out from the grab and not from the last move, so steps that were
    // refused or cut short do not add up to an error. Grabbed at 230 with the in-point at 200, a
    // pointer at 250 asks for 220.
    const int target = x - GrabX + m_t.Panel.GrabInX;
    // If the subtitle lags behind at 200 while the target is 240, turning back to 230 does
    // nothing; it moves left only once the target drops below 200.
    const bool acts = x > LastDragX ? target > cur : target < cur;
    if (acts) DragStep(target - cur);
    // This is kept up to date even when no step was taken, since the next move reads its direction
    // from it.
    LastDragX = x;
    m_t.Doc.SubsDirty = true;
    m_t.Wave.FullRepaint = true;
}

void WavePanelMouse::DragStep(int step) {
    TimingEngine& e = m_t.Engine;
    const int c = m_t.Timeline.CursorSub;
    // This is a reference, so reads after a move see the new times; the old length and in-point
    // are therefore copied below first.
    const auto& subs = m_t.Doc.Subs;
    const Centis len = subs[static_cast<size_t>(c)].TimeOut - subs[static_cast<size_t>(c)].TimeIn;
    const Centis in = subs[static_cast<size_t>(c)].TimeIn;
    switch (Kind) {
        case DragKind::kPlain:
            e.Move(1, step);
            break;
        case DragKind::kQueue:
            e.Move(1, step);
            // The followers get the distance the subtitle really covered, not the one asked for:
            // if a step of 30 moved it by 12, they are moved by 12.
            e.MoveBehind(c + 1, subs[static_cast<size_t>(c)].TimeIn - in);
            break;
        case DragKind::kElastic:
            e.MoveElastic(0, step);
            break;
        case DragKind::kQueueElastic:
            e.Move(1, step);
            e.MoveElastic(c + 1, subs[static_cast<size_t>(c)].TimeIn - in);
            break;
    }
    ShowEdits(m_t);
    // The focus is read and checked again because the edit may have changed it.
    const int cc = m_t.Timeline.CursorSub;
    if (cc < 0 || cc >= static_cast<int>(subs.size())) return;
    // A subtitle squeezed while dragged back makes the pointer's hold slip a little with it.
    const Centis shrink =
        len - (subs[static_cast<size_t>(cc)].TimeOut - subs[static_cast<size_t>(cc)].TimeIn);
    // A smaller GrabX shifts later targets to the right: a loss of 40 points moves the hold by 2
    // pixels, and a loss under 16 by none.
    if (shrink > 0 && step < 0) GrabX -= shrink / 16;
}

WaveMouseOutcome WavePanelMouse::PaintWavMouseUp(const PointerEvent& e) {
    // ElasticRelease clears WaveDragging, so the flag is saved first. The scaling also has to come
    // before the record, as it is part of the same gesture.
    const bool dragged = WaveDragging;
    if (WaveDragging && (Kind == DragKind::kElastic || Kind == DragKind::kQueueElastic)) ElasticRelease(e.X);
    WaveDragging = false;
    if (dragged) m_t.History.Record({m_dragGesture, false});
    return {};
}

// The followers of an elastic drag are scaled once, from where they were at the grab, by how far the
// dragged in-point went; the factor stays within half and double.
void WavePanelMouse::ElasticRelease(int x) {
    Document& doc = m_t.Doc;
    const int c = m_t.Timeline.CursorSub;
    const size_t n = std::min(doc.Subs.size(), doc.SubsAtGrab.size());
    if (c >= 0 && static_cast<size_t>(c) < n) {
        // The floor of 100 keeps the division away from zero and stops a subtitle near the start
        // from producing a huge factor.
        const double grabIn = std::max<Centis>(doc.SubsAtGrab[static_cast<size_t>(c)].TimeIn, 100);
        // An in-point dragged from 1000 to 1500 gives 1.5, so a follower at 2000 to 2300 lands at
        // 3000 to 3450. Dragged to 3000, the factor stops at 2.
        const double f = std::clamp(doc.Subs[static_cast<size_t>(c)].TimeIn / grabIn, 0.5, 2.0);
        for (size_t i = static_cast<size_t>(c) + 1; i < n; ++i) {
            doc.Subs[i].TimeIn = static_cast<Centis>(std::trunc(doc.SubsAtGrab[i].TimeIn * f));
            doc.Subs[i].TimeOut = static_cast<Centis>(std::trunc(doc.SubsAtGrab[i].TimeOut * f));
            doc.Subs[i].Changed = true;
        }
    }
    doc.SubsAtGrab.clear();
    WaveDragging = false;
    m_t.Engine.CreatSelAndInd();
    doc.SubsDirty = true;
    m_t.Player.RefreshEdge();
    Repaint();
    // Dropping the focus makes the next hover look it up afresh among the moved subtitles.
    m_t.Timeline.CursorSub = -1;
    ClickPlay(ClickPoint(x) * 10);
}

// Hovering: the subtitle under the pointer takes the focus; otherwise the focus walks towards the
// pointer, 25 points at a time, to the first other subtitle on the way.
void WavePanelMouse::Hover(int x) {
    const int64_t h = HoverPoint(x);
    Timeline& tl = m_t.Timeline;
    const int under = CoveringSub(tl.WavSelect, h);
    if (under >= 0 && under != tl.CursorSub) {
        tl.CursorSub = under;
        Repaint();
        return;
    }
    if (tl.CursorSub == -1) {
        m_t.Engine.FindCursorSubInWav(WaveWindowOf(m_t.Panel));
        Repaint();
        return;
    }
    if (m_t.Doc.Subs.empty()) return;
    // WalkFocus indexes Subs with the focus unchecked, so it is brought into range here.
    tl.CursorSub = std::clamp(tl.CursorSub, 0, static_cast<int>(m_t.Doc.Subs.size()) - 1);
    WalkFocus(h);
}

// The probes start at the pointer and run back towards the focused in-point, so the subtitle
// nearest the pointer wins. With the pointer at 1000 and the in-point at 1110, they look at 1025,
// 1050, 1075 and 1100. If none finds another subtitle, the focus stays.
void WavePanelMouse::WalkFocus(int64_t h) {
    Timeline& tl = m_t.Timeline;
    const Centis in = m_t.Doc.Subs[static_cast<size_t>(tl.CursorSub)].TimeIn;
    const int64_t viewBegin = m_t.Panel.ViewBeginPoint / 2;
    // An in-point outside the view is counted from the panel's edge, which bounds the number of
    // probes.
    const int64_t a = std::clamp<int64_t>(in, viewBegin, viewBegin + m_t.Panel.PanelWavWidth);
    const int64_t n = std::abs(a - h) / 25;
    const int64_t step = h < in ? 25 : -25;
    for (int64_t k = 1; k <= n; ++k) {
        const int sub = CoveringSub(tl.WavSelect, h + k * step);
        if (sub >= 0 && sub != tl.CursorSub) {
            tl.CursorSub = sub;
            Repaint();
            return;
        }
    }
}

// Entering the panel stops playback, and clearing the hold as well keeps a held play from going
// on.
void WavePanelMouse::PaintWavMouseEnter() {
    m_t.Play.PlayRate = 0;
    m_t.Place.MouseOverWave = true;
    m_t.Play.HoldPlay = -1;
    Repaint();
}

WaveMouseOutcome WavePanelMouse::PaintWavMouseLeave() {
    m_t.Place.MouseOverWave = false;
    Repaint();
    return {std::nullopt, 0, true};
}

}  // namespace tle
