#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"
#include "timing/shot_changes.h"

namespace tle {

// The settings the timing operations read at every call; the editor keeps them in step with the
// settings store and the controls.
struct TimingSettings {
    bool UseMagnet = true;    // chkBoxUseMagnet: snap in- and out-points to magnets
    int KeyStepPosition = 3;  // TrackBarKeyStep, 0..9
    int StepDivisor = 1;      // 1 normal, 2 fine steps
    int MinTimePosition = 0;  // TrackBarMinTime, 0..5
    int Law = 4;              // RadioGroupLaw: the conflict rule, 0..4
    int RhythmPosition = 2;   // TraBarRhythm, 0..4: speech rate for new subtitles' lengths
    int AutoAdjPosition = 1;  // TrackBarAutoAdj, 0..9: reach of the alignment to magnets
    bool ShowSub = true;      // CheckBoxShowSub: captions over the wave panel
    int EditLayer = 0;        // LabeledEditLayer: the layer asked for when the file is read again
    ShotSnapSettings Shots;   // snapping to the picture's cuts and frames, after the magnets

    Centis MinDuration() const { return tle::MinDuration(MinTimePosition); }
    // The undivided key step, 5K + 5 points: the reach of the magnet searches at the play cursor.
    int KeyReach() const { return 5 * KeyStepPosition + 5; }
    // Points per key step: (5K + 5) div StepDivisor.
    int KeyStep() const { return KeyReach() / (StepDivisor > 0 ? StepDivisor : 1); }
};

// The in- and out-point magnets, one strength per point (0: none).
struct Magnets {
    std::vector<uint8_t> In;
    std::vector<uint8_t> Out;
    ShotChanges Shots = {};  // the picture's cuts, the second thing points snap to (empty until found)
};

// What entering editing learns of the open film and its sound, kept here once for every part that
// reads it.
struct MediaFacts {
    Centis MediaLength = 0;    // points
    int MediaSeconds = 0;      // whole seconds
    int FrameTime = 41;        // ms, the tolerance unit of the picture's following
    int VideoSourceWidth = 1;  // picture size in pixels, 0 without a picture
    int VideoSourceHeight = 1;
    int SamplesPer10ms = 0;  // of the WAV
    int Channels = 0;
    int SampleRate = 0;         // of the WAV in the sound buffer
    int64_t SoundLengthMs = 0;  // how much sound the buffer holds
};

// Where the play cursor, the pointer and the wave view are when an operation runs. The input and
// view code keep it current; the operations read it and never ask the platform.
struct TimingPlace {
    int64_t PlayPos = 0;  // ms
    MediaFacts Media;
    bool MouseOverWave = false;
    int MouseX = 0;  // pointer in the window's client area
    int MouseY = 0;
    int VideoWindHeight = 0;  // the picture's height: a pointer below it halves the snapping reach
    bool ShiftHeld = false;   // cuts do not snap, joins add no line break and ignore the gap
    int PanelWavLeft = 0;     // wave panel in the client area
    int PanelWavWidth = 0;    // also PaintWav's width: one pixel per point
    int ClientWidth = 0;      // the window's client width
    int ViewBeginPoint = 0;   // summary points (two per point) of the wave view
    int LastBeginPoint = 0;
    int LastEndPoint = 0;
    int LastCursorPoint = 0;
    int GrabInX = 0;          // reference offset of a drag on the wave panel
    int TolerChartWidth = 0;  // PaintBoxToler's width
};

// What the views do when the timing engine changed something they show. Implemented by the
// waveform view, the captions, the play regions and the tolerance chart.
class TimingViews {
public:
    virtual ~TimingViews() = default;
    // Repaint summary points BEGIN..END of the waveform with the cursor at CURSOR.
    virtual void RefreshWav(int64_t begin, int64_t end, int64_t cursor, bool showCursor) = 0;
    virtual void RefreshSubSit() = 0;  // captions over the wave panel
    virtual void RefreshEdge() = 0;    // play regions
    // The next display tick redraws the time display (LastShownPos := -100) and, when FULLREPAINT,
    // the whole waveform view (FullRepaint).
    virtual void Redraw(bool fullRepaint) = 0;
    virtual void ToleranceChanged() = 0;  // the tolerance chart
};

// The subtitle file behind the document, as joining, splitting and the batch tools need it.
class SubtitleFiles {
public:
    virtual ~SubtitleFiles() = default;
    // Writes the document to its file (SubtitleSave). False when the write failed; the user was told.
    virtual bool Save() = 0;
    // Writes the document's lines as they stand, without carrying the timings back, as UTF-8 with the
    // byte-order mark (the rewrite of a layer after a join or split). False when it was not written.
    virtual bool Rewrite() = 0;
    // Reads the file just written again into the document and the map (SubtitleLoad with LAYER).
    virtual bool Load(int layer) = 0;
};

}  // namespace tle
