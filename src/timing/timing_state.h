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

// The in- and out-point magnets, one strength per point (0: none). PRECISE when they were moved
// onto the speech boundaries heard in the sound: each run's peak is then a boundary, and a point
// snaps to the nearest one rather than to the strongest magnet within reach.
struct Magnets {
    std::vector<uint8_t> In;
    std::vector<uint8_t> Out;
    bool Precise = false;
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

// Where the play cursor and the pointer are when an operation runs, in the timeline's terms: the
// window's pixels stay with the window (WavePanelPlace). The input and view code keep it current;
// the operations read it and never ask the platform.
struct TimingPlace {
    int64_t PlayPos = 0;  // ms
    MediaFacts Media;
    bool MouseOverWave = false;
    bool PointerBelowPicture = false;  // the pointer lies below the picture: the snapping reach halves
    bool ShiftHeld = false;            // cuts do not snap, joins add no line break and ignore the gap
};

// What the wave view shows, in summary positions (two per point), and the point under the pointer:
// the window as the focus search sees it. The view makes it from its own pixels.
struct WaveWindow {
    int64_t ViewBegin = 0;  // the view
    int64_t ViewEnd = 0;
    int64_t DrawnBegin = 0;  // the part last drawn
    int64_t DrawnEnd = 0;
    int64_t PointerPoint = 0;  // read while the pointer is over the wave panel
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
