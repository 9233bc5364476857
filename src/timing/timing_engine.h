#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "platform/user_dialogs.h"
#include "timing/magnet_search.h"
#include "timing/quality_check.h"
#include "timing/timeline.h"
#include "timing/timing_change.h"
#include "timing/timing_state.h"

namespace tle {

// Every edit a timer makes to the subtitles' times: moves under the conflict rules, cuts, joins,
// splits, place moves and the batch tools. Keeps WavSelect equal to a fresh CreatSelAndInd, sets
// SubsDirty and gathers what the views must redraw, which the caller takes (TakeChange) and hands
// to them: the engine calls no view. Operations that cannot act do nothing, silently. The editor
// owns the structs it is given and keeps TimingPlace current; FILES is normally a DocumentFiles,
// and the writer's after-save hook calls ToleranceCreat.
// What the fix did: how many subtitles it moved, whether the write succeeded, and the mechanical
// problems left, which it could not mend.
struct FixReport {
    int Moved = 0;
    bool Saved = true;
    std::vector<Problem> Unfixed;
};

class TimingEngine {
public:
    TimingEngine(Document& document, Timeline& timeline, Magnets& magnets, const TimingSettings& settings,
                 TimingPlace& place, SubtitleFiles& files, UserDialogs& dialogs, int64_t& magnetCount)
        : m_doc(document),
          m_timeline(timeline),
          m_magnets(magnets),
          m_settings(settings),
          m_place(place),
          m_files(files),
          m_dialogs(dialogs),
          m_search(magnets, timeline, document, settings, magnetCount) {}

    MagnetSearch& Search() { return m_search; }

    // What the edits since the last call changed that the views show; the caller hands it to them.
    TimingChange TakeChange() { return std::exchange(m_change, {}); }
    bool Changed() const { return !m_change.Empty(); }
    // An edit made beside the engine (undo, a reload) changed this too.
    void NoteChange(const TimingChange& change);

    // The timeline index.
    void CreatSelAndInd();
    void InitializeSubCurr(int64_t position);
    // Puts the subtitle at the play cursor, or under the pointer, or the nearest one in WINDOW, in
    // focus.
    void FindCursorSubInWav(const WaveWindow& window);
    void RefSubAround(int curSub);
    void ClampToMediaEnd();

    // Stepwise moves of CursorSub: MOVESTYLE 0 moves its out-point, 1 the whole subtitle.
    void Move(int moveStyle, int step);

    // Cuts at POINT.
    void CutInAt(int64_t point);
    void CutOutAt(int64_t point);
    void DelSub(int index);
    void Joint(int index);
    void Shear(int index);

    void MoveBehind(int head, int step);
    void MoveElastic(int beginSub, int step);
    void MoveToHere(int64_t here);

    // Batch tools. Each rebuilds the map, writes the file and recomputes the tolerances; false when
    // the write failed. With nothing to do they change nothing and succeed.
    bool AlignToMagnets(std::vector<uint8_t> magnetsIn);  // ButtonAutoAdjBeginClick on fresh in-magnets
    bool ShiftLater(int64_t seconds);                     // ButtonSkipBClick
    bool ShiftEarlier(int64_t seconds);                   // ButtonSkipRClick
    bool ShiftLaterCentis(int64_t centis);                // the same by centiseconds
    bool ShiftEarlierCentis(int64_t centis);
    bool Scale(double factor);  // ButtonConvertClick
    // The auto-timing's times (TIMED: the lines as it left them), written as the batch tools write.
    bool ApplyAutoTiming(const std::vector<TSub>& timed);
    void ToleranceCreat();
    // The mechanical problems mended: points near a cut put on it, gaps widened, too-short lines
    // lengthened into free space, never below MinDuration and never against the conflict rule.
    // Rebuilds the map and writes the file like the other batch tools (when something moved).
    FixReport FixProblems(const QualityLimits& limits, const ShotChanges& shots);

private:
    struct Span {
        Centis in;
        Centis out;
    };
    int Count() const { return static_cast<int>(m_doc.Subs.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    Centis MinDuration() const { return m_settings.MinDuration(); }
    int Law() const;
    int SnapRange() const;
    // The picture's say on a point the magnets have placed: shot changes and frames.
    int64_t ShotPoint(SubtitleEnd end, int64_t point, int64_t otherEnd, bool shiftHeld) const;
    // The same for a stepwise move from POINT: the step to the snapped place when that lies in the
    // step's direction, else STEP as it was (a step away from a cut must be able to leave it).
    int ShotStep(SubtitleEnd end, int64_t point, int step, int64_t otherEnd) const;
    void Refill(Centis from, Centis to);
    void RefillSpans(std::vector<Span> spans);
    std::vector<Span> SpansAround(int c) const;
    void AfterRebuild();
    bool SaveAfterBatch();

    void MoveOutEarlier(int c, int& step);
    void MoveOutLater(int c, int& step);
    void MoveLater(int c, int& step);
    void MoveEarlier(int c, int step);
    void Settle(TSub& a, TSub& b, bool movingLater);
    void FinishMove(int c, const std::vector<Span>& before, bool stepApplied, int64_t r1, int64_t r2);

    void Cut(int64_t point, bool cutIn);
    void AppendSubtitle(Centis in, Centis out);

    void JointSrt(int c, const std::string& text);
    void JointLayer(int c);
    void ShearSrt(int c, const std::string& first, const std::string& second, Centis m);
    void ShearLayer(int c, const std::string& first, const std::string& second, Centis m);
    bool SyncLayerLines();
    bool LayerRewrite();
    void ReloadAfterRewrite();
    void SaveSrtEdit();
    void RewriteLayerEdit(const std::vector<TOriginal>& kept);

    Document& m_doc;
    Timeline& m_timeline;
    Magnets& m_magnets;
    const TimingSettings& m_settings;
    TimingPlace& m_place;
    TimingChange m_change;  // what the edits since the last TakeChange changed on screen
    SubtitleFiles& m_files;
    UserDialogs& m_dialogs;
    MagnetSearch m_search;
};

}  // namespace tle
