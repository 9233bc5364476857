/*
 * Carries out key commands and wheel notches on the timeline, the play cursor and the undo
 * history. KeyMessage has the key table decide and Run dispatches; Wheel picks its mode from the
 * pointer's place and the play rate. Edits from both go through the engine, then ShowEdits, then
 * History.Record, while navigation moves the play cursor and records nothing. Gesture ids come
 * from a counter owned outside the class, and their equality is what groups edits for undo.
 */
#include "input/key_input.h"

#include <algorithm>

#include "document/text_balance.h"
#include "input/wheel.h"

namespace tle {

// Once the latch is set, further keys force nothing until Timer4RemindTimer clears it, so a
// repeating Alt does not ask for a full repaint each time.
void KeyInput::Latch(const KeyEvent& key, bool playerFocus) {
    if (!(playerFocus || key.Key == vk::Menu) || AltRepaintLatch) return;
    AltRepaintLatch = true;
    m_t.Wave.LastShownPos = -100;
    m_t.Wave.FullRepaint = true;
}

KeyOutcome KeyInput::KeyMessage(const KeyEvent& key, const KeyContext& context, bool playerFocus) {
    if (context.OtherWindowOpen) return {};
    if (context.AppState > 4) Latch(key, playerFocus);
    return Run(DecideKey(key, context), key);
}

KeyOutcome KeyInput::Run(const KeyDecision& decision, const KeyEvent& key) {
    KeyOutcome out;
    out.Command = decision.Command;
    m_t.Place.ShiftHeld = key.Held.Shift;
    switch (decision.Command) {
        case KeyCommand::None:
            return out;
        case KeyCommand::ToolbarClick:
            out.Toolbar = decision.Image;
            return out;
        case KeyCommand::NextRegion:
        case KeyCommand::PrevRegion:
            Region(decision.Command == KeyCommand::NextRegion);
            return out;
        case KeyCommand::NextUnsure:
        case KeyCommand::PrevUnsure:
            // The flag means backwards here, the opposite sense of the one Region takes.
            out.UnsureLine = Unsure(decision.Command == KeyCommand::PrevUnsure);
            return out;
        case KeyCommand::SeekBack:
        case KeyCommand::SeekForward:
            Seek(decision.Command == KeyCommand::SeekBack ? -1 : 1);
            return out;
        case KeyCommand::PlayRegion:
            PlayRegion();
            return out;
        case KeyCommand::Undo:
            out.TookBack = m_t.History.Undo();
            ShowEdits(m_t);
            return out;
        case KeyCommand::Redo:
            out.TookBack = m_t.History.Redo();
            ShowEdits(m_t);
            return out;
        // Whatever has no case above counts as an edit and enters the undo history, so a new
        // command that only navigates needs its own case.
        default:
            Edit(decision.Command);
            ShowEdits(m_t);
            Record(decision.Command, key);
            return out;
    }
}

// The first argument of Move chooses what shifts: 0 the out-point, 1 the move proper, as in Wheel.
// The play position is in milliseconds, the engine's points in hundredths of a second.
void KeyInput::Edit(KeyCommand command) {
    TimingEngine& e = m_t.Engine;
    const int c = m_t.Timeline.CursorSub;
    const int64_t pos = m_t.Place.PlayPos;
    switch (command) {
        case KeyCommand::MoveEarlier:
            return e.Move(1, -KeyStep());
        case KeyCommand::MoveLater:
            return e.Move(1, KeyStep());
        case KeyCommand::OutLater:
            return e.Move(0, KeyStep());
        case KeyCommand::OutEarlier:
            return e.Move(0, -KeyStep());
        case KeyCommand::Shear:
            return e.Shear(c);
        case KeyCommand::Joint:
            return e.Joint(c);
        case KeyCommand::MoveToHere:
            // Cuts the position down, while CutIn and CutOut take the nearest point: 1239 ms gives
            // 123 here and 124 there.
            return e.MoveToHere(pos / 10);
        case KeyCommand::CutIn:
            return e.CutInAt(NearestPoint(pos));
        case KeyCommand::CutOut:
            return e.CutOutAt(NearestPoint(pos));
        case KeyCommand::Put1:
        case KeyCommand::Get1:
            // Both texts and their length colours show the change at once.
            if (command == KeyCommand::Put1 ? Put1(m_t.Doc, c) : Get1(m_t.Doc, c)) m_t.Views.RefreshSubSit();
            return;
        case KeyCommand::DelSub:
            return e.DelSub(c);
        default:
            return;
    }
}

// A key held down is one step of undo, however often it repeats.
void KeyInput::Record(KeyCommand command, const KeyEvent& key) {
    // Next never returns 0, so 0 means no edit key has been recorded yet; a repeat that arrives
    // first still gets a valid id.
    if (!key.AutoRepeat || m_keyGesture == 0) m_keyGesture = m_gestures.Next();
    const bool wroteFile = command == KeyCommand::Joint || command == KeyCommand::Shear;
    m_t.History.Record({m_keyGesture, wroteFile});
}

// R and W: the cursor to the start of this or the next region (or the end, playing backwards), the
// picture three frames ahead, the sound placed but not started.
void KeyInput::Region(bool next) {
    const PlayRegions& r = m_t.Play.Regions;
    int64_t pos = m_t.Place.PlayPos;
    // A rate of 0 counts as forwards, so a paused film goes by region starts.
    const bool forward = m_t.Play.PlayRate >= 0;
    if (!next) {
        pos = forward ? r.PrevStart : r.PrevEnd;
    } else if (forward) {
        // With CurStart 5000 and NextStart 9000, a cursor at 4000 goes to 5000 and one at 5000
        // goes to 9000; from 9000 on it stays where it is.
        if (pos < r.CurStart) {
            pos = r.CurStart;
        } else if (pos < r.NextStart) {
            pos = r.NextStart;
        }
    } else {
        if (pos > r.CurEnd) {
            pos = r.CurEnd;
        } else if (pos < r.NextEnd) {
            pos = r.NextEnd;
        }
    }
    m_t.Player.PlaceCursor(pos, 3 * m_t.Media.FrameTime);
    m_t.Wave.FullRepaint = true;
    m_t.Player.RefreshEdge();
}

// Y, Shift+Y: the play cursor to the in-point of the next (previous) line the auto-timing placed
// without being sure and that nobody has moved since, round to the first (last) past the end.
int KeyInput::Unsure(bool backwards) {
    const std::vector<TSub>& subs = m_t.Doc.Subs;
    const int k = NextUnsure(subs, m_t.Wave.Unsure, static_cast<Centis>(m_t.Place.PlayPos / 10), backwards);
    // A negative index leaves the cursor and the picture alone, and the -1 reaches the window
    // through UnsureLine.
    if (k < 0) return -1;
    m_t.Player.PlaceCursor(int64_t{subs[static_cast<size_t>(k)].TimeIn} * 10, 3 * m_t.Media.FrameTime);
    m_t.Wave.FullRepaint = true;
    m_t.Player.RefreshEdge();
    return k;
}

// A and G: one key step of half seconds back or on, within the media's whole seconds.
void KeyInput::Seek(int direction) {
    // KeyStepPosition 1 gives 1000 ms, or 333 ms with a divisor of 3.
    const int64_t step = int64_t{m_t.Timing.KeyStepPosition + 1} * 500 / Divisor();
    // A reference: the assignment below already moves the play cursor, before the picture and the
    // cursor's subtitle follow it.
    int64_t& pos = m_t.Place.PlayPos;
    pos = direction < 0 ? std::max<int64_t>(pos - step, 0)
                        : std::min<int64_t>(pos + step, int64_t{m_t.Place.Media.MediaSeconds} * 1000);
    m_t.Player.VideoGoto(pos);
    m_t.Engine.FindCursorSubInWav(WaveWindowOf(m_t.Panel));
    m_t.Wave.FullRepaint = true;
}

// Starts at CurStart whatever the sign of PlayRate, unlike Region, which turns to region ends.
void KeyInput::PlayRegion() {
    m_t.Player.PlayFrom(m_t.Play.Regions.CurStart);
}

// Counts every call, repeats included, in any AppState. The latch is shared with KeyMessage, so a
// key that reaches both normally forces one repaint.
FormKeyOutcome KeyInput::FormKeyDown(const KeyEvent& key, int appState, bool playerFocus, int panelY) {
    if (appState > 4) Latch(key, playerFocus);
    ++m_t.Stats.KeyCount;
    return FormKeyUp(key, panelY);
}

// The held keys take part in choosing the cursor, so it is worked out again on press and on
// release.
FormKeyOutcome KeyInput::FormKeyUp(const KeyEvent& key, int panelY) {
    if (!m_t.Place.MouseOverWave) return {};
    return {WaveCursorFor(panelY, key.Held)};
}

// The wave panel takes precedence over playback: there a notch edits even when paused. Elsewhere
// it seeks only at rate 0.
WheelMode WheelModeFor(bool overWave, int panelY, double playRate) {
    if (overWave) return InMiddleBand(panelY) ? WheelMode::kOutPoint : WheelMode::kMove;
    return playRate != 0 ? WheelMode::kMove : WheelMode::kSeek;
}

WheelMode KeyInput::Wheel(const WheelEvent& notch, const WheelContext& context) {
    if (context.OtherWindowOpen || context.AppState <= 4) return WheelMode::kNone;
    ++m_t.Stats.WheelCount;
    const int d = WheelDirection(WheelWord(notch.Delta, notch.Held, notch.ButtonHeld));
    const TimingPlace& place = m_t.Place;
    const WheelMode mode =
        WheelModeFor(place.MouseOverWave, m_t.Panel.MouseY - context.Layout.PanelWavTop, m_t.Play.PlayRate);
    if (mode == WheelMode::kSeek) {
        WheelSeek(d, context);
        return mode;
    }
    // The division comes before the doubling over the video: MouseStep 6 with a divisor of 5 gives
    // 14 / 5 = 2, then 4, not 28 / 5 = 5.
    WheelStep = (2 * m_t.User.MouseStep + 2) * d / Divisor();
    if (m_t.Panel.MouseY <= context.Layout.VideoWindHeight) WheelStep *= 2;
    // Zero when the direction is 0 or the division leaves nothing, as with MouseStep 0 and a
    // divisor of 3 (2 / 3). No empty edit reaches the undo history, though the notch is already
    // counted.
    if (WheelStep == 0) return mode;
    m_t.Place.ShiftHeld = notch.Held.Shift;
    m_t.Engine.Move(mode == WheelMode::kMove ? 1 : 0, WheelStep);
    ShowEdits(m_t);
    // Each notch gets a fresh id and is taken back on its own, unlike the repeats of a held key.
    m_t.History.Record({m_gestures.Next(), false});
    return mode;
}

// Over the picture, paused: a notch steps one frame; below the captions, a second at the default.
void KeyInput::WheelSeek(int d, const WheelContext& context) {
    TimingPlace& place = m_t.Place;
    if (m_t.Panel.MouseY <= context.Layout.CaptionLine()) {
        WheelStep = m_t.Media.FrameTime * d / Divisor();
    } else {
        // In milliseconds: MouseStep 4 gives 5 * 200 = 1000, or 250 with a divisor of 4.
        WheelStep = (m_t.User.MouseStep + 1) * d * 200 / Divisor();
    }
    int64_t pos = std::max<int64_t>(place.PlayPos + WheelStep, 0);
    // The size is made signed before subtracting, so an empty WavSelect gives -1 and the test
    // below sends the cursor to 0.
    const auto last = static_cast<int64_t>(m_t.Timeline.WavSelect.size()) - 1;
    // Reaching the end wraps to the start, where Seek stops at the limit: with 6001 entries, 60000
    // ms or more becomes 0. Going back stops at 0.
    if (pos >= last * 10) pos = 0;
    m_t.Player.PlaceCursor(pos);
}

}  // namespace tle
