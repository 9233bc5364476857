// Undo and redo: random edits of real files, taken back and done again in random order, always give
// exactly the state recorded there; undoing everything gives the document as loaded and redoing
// everything the last one. Steps keep only what changed; gestures make one step.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/text_tool_actions.h"
#include "assist/dictation.h"
#include "random_edit_rig.h"
#include "timing/edit_history.h"

namespace tle::test {
namespace {

// What undo must bring back: the subtitles exactly, and the file a write would make of them.
struct State {
    std::vector<TSub> subs;
    std::string file;
    bool utf8 = false;

    explicit State(const Document& doc) : subs(doc.Subs), utf8(doc.SubFileUtf8) {
        Document copy = doc;
        CarryTimingBack(copy);
        file = SubtitleText(copy);
    }
    bool operator==(const State& o) const {
        const auto same = [](const TSub& a, const TSub& b) {
            return a.IndexBegin == b.IndexBegin && a.IndexEnd == b.IndexEnd && a.TimeIn == b.TimeIn &&
                   a.TimeOut == b.TimeOut && a.Dialogue == b.Dialogue;
        };
        return subs.size() == o.subs.size() && std::equal(subs.begin(), subs.end(), o.subs.begin(), same) &&
               file == o.file && utf8 == o.utf8;
    }
};

struct UndoRig : EditRig {
    using EditRig::EditRig;
    // No step is dropped in these runs, however long.
    ShownHistory history{engine, views,  doc,           timeline,
                         place,  engine, session.Files, HistoryLimits{SIZE_MAX, SIZE_MAX}};

    Dictation dictation{doc, timeline, session.Files};
    TextTools texts{doc, session.Files, dialogs};

    // One of the tool window's edits; each writes the file at once.
    void ToolOp() {
        const int n = static_cast<int>(doc.Subs.size());
        switch (Pick(0, 3)) {
            case 0:
                doc.SubCurr = Pick(0, n - 1);
                dictation.Prepare(true);
                dictation.Save(std::string(kTexts[Pick(0, 8)]) + " typed");
                break;
            case 1:
                if (Pick(0, 1) == 0) {
                    engine.ShiftLater(Pick(0, 2));
                } else {
                    engine.ShiftEarlier(Pick(0, 2));
                }
                break;
            case 2:
                engine.Scale(0.9 + 0.02 * Pick(0, 10));
                break;
            default: {
                std::string txt;
                for (int k = Pick(std::max(n - 2, 0), n + 2); k > 0; --k)
                    txt += std::string(kTexts[Pick(0, 8)]) + "\r\n";
                WriteBytes(dir.File("revised.txt"), txt);
                texts.ButtonReLoadTxtClick(dir.File("revised.txt"), settings.RhythmPosition,
                                           settings.EditLayer);
                engine.ClampToMediaEnd();
            }
        }
    }

    // Random edits, autosaves, undos and redos against a list of the states they must give.
    void Run(int steps, unsigned seed) {
        if (const char* extra = std::getenv("TLE_RANDOM_EDIT_SEED"))
            seed += static_cast<unsigned>(std::atoi(extra));
        rng.seed(seed);
        history.Reset();
        std::vector<State> states{State(doc)};
        size_t at = 0;  // states[at] is the document now; those after it can be redone
        int64_t gesture = 0;
        int undos = 0, redos = 0, merged = 0;
        for (int step = 0; step < steps; ++step) {
            const int what = Pick(0, 9);
            if (what <= 1) {
                // A run of undos, then a run of redos, now and then with an autosave between.
                for (int k = Pick(1, 6), back = Pick(0, 6); k > -back; --k) {
                    const bool undo = k > 0;
                    if (Pick(0, 5) == 0) {
                        writer.SubtitleSave();
                        states[at] = State(doc);
                    }
                    const bool done = undo ? history.Undo() : history.Redo();
                    ASSERT_EQ(done, undo ? at > 0 : at + 1 < states.size()) << step;
                    if (!done) continue;
                    at = undo ? at - 1 : at + 1;
                    (undo ? undos : redos)++;
                    ASSERT_TRUE(State(doc) == states[at]) << (undo ? "undo" : "redo") << " at step " << step;
                    CheckInvariants(step);
                    if (::testing::Test::HasFatalFailure()) return;
                }
                continue;
            }
            if (what == 2) {
                writer.SubtitleSave();  // the autosave carries the timings into the file lines
                states[at] = State(doc);
                continue;
            }
            const size_t before = history.History().UndoSteps();
            const bool tool = Pick(0, 9) == 0;
            const int op = tool ? -1 : RandomOp();
            if (tool) ToolOp();
            // Now and then the next edit continues the same gesture: a drag, a key held down.
            if (tool || Pick(0, 3) != 0) ++gesture;
            const bool recorded = history.Record({gesture, tool || (op >= 9 && op <= 12)});
            if (!recorded) {
                ASSERT_TRUE(State(doc) == states[at]) << "an edit that changed nothing, step " << step;
                continue;
            }
            if (history.History().UndoSteps() == before) {
                ++merged;
                states[at] = State(doc);
            } else {
                states.erase(states.begin() + static_cast<std::ptrdiff_t>(++at), states.end());
                states.push_back(State(doc));
            }
            ASSERT_EQ(history.History().UndoSteps(), at) << step;
        }
        EXPECT_GT(undos, steps / 10);  // the run reached deep undos and redos
        EXPECT_GT(redos, steps / 20);
        EXPECT_GT(merged, 10);

        while (history.Undo())
            ;
        EXPECT_TRUE(State(doc) == states.front()) << "undo of everything gives the document as loaded";
        EXPECT_TRUE(MapIsFresh());
        while (history.Redo())
            ;
        EXPECT_TRUE(State(doc) == states.back()) << "redo of everything gives the last state";
        EXPECT_TRUE(MapIsFresh());
        EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
    }

    bool MapIsFresh() const {
        std::vector<TWavSelect> fresh(timeline.WavSelect.size());
        FillWavSelect(fresh, doc.Subs);
        return fresh == timeline.WavSelect;
    }
};

TEST(UndoRedo, RandomEditsOfAnSrtDocument) {
    UndoRig rig(".srt", SrtDocument(60), 0);
    ASSERT_TRUE(rig.loaded);
    rig.Run(Steps() / 3, 21);
}

TEST(UndoRedo, RandomEditsOfAnAssLayer) {
    UndoRig rig(".ass", AssDocument(60), 0);
    ASSERT_TRUE(rig.loaded);
    rig.Run(Steps() / 3, 22);
}

TEST(UndoRedo, RandomEditsOfMergedAssLines) {
    UndoRig rig(".ass", AssDocument(60), 1);
    ASSERT_TRUE(rig.loaded);
    rig.Run(Steps() / 3, 23);
}

// Lines not in the form the writer gives them keep their own text until a write rewrites them.
TEST(UndoRedo, RandomEditsOfLinesInTheirOwnForm) {
    std::string ass = AssDocument(60);
    for (size_t at = 0; (at = ass.find("Dialogue: 0,", at)) != std::string::npos;)
        ass.erase(at + 9, 1);
    UndoRig rig(".ass", ass, 0);
    ASSERT_TRUE(rig.loaded);
    ASSERT_EQ(rig.doc.LayerLines[0].Original.rfind("Dialogue:0,", 0), 0u);
    rig.Run(Steps() / 3, 24);
}

// A record finds an edit wherever it is: far from the one before, after a join or a split that
// shifts every later line, a text changed with its times kept, lines the autosave rewrote; and every
// step taken back and done again gives exactly the state recorded.
TEST(UndoRedo, EditsAnywhereAfterJoinsAndSplitsAreTakenBackExactly) {
    UndoRig rig(".ass", AssDocument(40), 0);
    ASSERT_TRUE(rig.loaded);
    rig.settings.UseMagnet = false;
    rig.history.Reset();
    std::vector<State> states{State(rig.doc)};
    const auto focus = [&](int c) {
        rig.timeline.CursorSub = c;
        rig.place.PlayPos = int64_t{rig.doc.Subs[static_cast<size_t>(c)].TimeIn} * 10 + 50;
    };
    enum class Op { kMove, kJoin, kSplit, kText };
    const struct {
        const char* what;
        Op op;
        int at;  // below 0: from the end
        int step;
    } edits[] = {
        {"move near the start", Op::kMove, 1, 20},       {"move at the far end", Op::kMove, -1, -20},
        {"join in the middle", Op::kJoin, 20, 0},        {"move after the join", Op::kMove, -2, 30},
        {"text with its times kept", Op::kText, 30, 0},  {"split near the start", Op::kSplit, 3, 0},
        {"move just after the split", Op::kMove, 5, 15}, {"move back at the far end", Op::kMove, -1, 20},
    };
    const auto run = [&](Op op, int at, int step) {
        if (at < 0) at += static_cast<int>(rig.doc.Subs.size());
        focus(at);
        switch (op) {
            case Op::kMove:
                return rig.engine.Move(1, step);
            case Op::kJoin:
                return rig.engine.Joint(at);
            case Op::kSplit:
                return rig.engine.Shear(at);
            case Op::kText:
                rig.doc.SubCurr = at;
                rig.dictation.Prepare(true);
                rig.dictation.Save("typed anew");
        }
    };
    for (const auto& e : edits) {
        const size_t count = rig.doc.Subs.size();
        run(e.op, e.at, e.step);
        ASSERT_TRUE(rig.history.Record({0, e.op != Op::kMove})) << e.what;
        ASSERT_EQ(rig.doc.Subs.size(), count - (e.op == Op::kJoin) + (e.op == Op::kSplit)) << e.what;
        states.push_back(State(rig.doc));
        // The autosave rewrites the lines it carries the times into; nobody sees that as an edit.
        ASSERT_TRUE(rig.writer.SubtitleSave());
        ASSERT_FALSE(rig.history.Record()) << e.what;
        states.back() = State(rig.doc);
    }
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(rig.history.Undo()) << edits[k - 1].what;
        ASSERT_TRUE(State(rig.doc) == states[k - 1]) << "undo of " << edits[k - 1].what;
        ASSERT_TRUE(rig.MapIsFresh());
    }
    EXPECT_FALSE(rig.history.Undo());
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(rig.history.Redo()) << edits[k - 1].what;
        ASSERT_TRUE(State(rig.doc) == states[k]) << "redo of " << edits[k - 1].what;
    }
    // After the redos, a further edit far from them is found and taken back as well.
    focus(0);
    rig.engine.Move(1, 10);
    ASSERT_TRUE(rig.history.Record());
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_TRUE(State(rig.doc) == states.back());
}

// A join writes the file; taking it back writes the file as it was before the join, at once.
TEST(UndoRedo, AJoinTakenBackIsWrittenAtOnce) {
    UndoRig rig(".ass", AssDocument(6), 0);
    ASSERT_TRUE(rig.loaded);
    rig.history.Reset();
    ASSERT_TRUE(rig.writer.SubtitleSave());
    const std::string before = ReadBytes(rig.request.BaseName + ".ass");
    rig.timeline.CursorSub = 2;
    rig.place.PlayPos = int64_t{rig.doc.Subs[2].TimeIn} * 10 + 50;
    rig.engine.Joint(2);
    ASSERT_EQ(rig.doc.Subs.size(), 5u);
    ASSERT_TRUE(rig.history.Record({0, true}));
    const std::string joined = ReadBytes(rig.request.BaseName + ".ass");
    ASSERT_NE(joined, before);

    rig.views = FakeViews{};
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.doc.Subs.size(), 6u);
    EXPECT_EQ(ReadBytes(rig.request.BaseName + ".ass"), before);
    EXPECT_FALSE(rig.doc.SubsDirty);
    EXPECT_EQ(rig.timeline.CursorSub, 2) << "the focus of the step";
    EXPECT_TRUE(rig.MapIsFresh());
    EXPECT_EQ(rig.views.fullRedraws, 1);
    EXPECT_GE(rig.views.captions, 1);
    EXPECT_GE(rig.views.tolerances, 1);
    ASSERT_TRUE(rig.history.Redo());
    EXPECT_EQ(ReadBytes(rig.request.BaseName + ".ass"), joined);
    EXPECT_FALSE(rig.history.Redo());
}

// A move taken back reaches the file through the autosave, like any edit.
TEST(UndoRedo, AMoveTakenBackIsLeftToTheAutosave) {
    UndoRig rig(".srt", SrtDocument(3), 0);
    ASSERT_TRUE(rig.loaded);
    rig.history.Reset();
    rig.settings.UseMagnet = false;
    rig.timeline.CursorSub = 1;
    const Centis in = rig.doc.Subs[1].TimeIn;
    rig.engine.Move(1, 20);
    ASSERT_NE(rig.doc.Subs[1].TimeIn, in);
    ASSERT_TRUE(rig.history.Record());
    rig.writer.Timer4SaveFileTimer();
    ASSERT_FALSE(rig.doc.SubsDirty);
    ASSERT_TRUE(rig.history.Undo());
    EXPECT_EQ(rig.doc.Subs[1].TimeIn, in);
    EXPECT_TRUE(rig.doc.SubsDirty);
    rig.writer.Timer4SaveFileTimer();
    EXPECT_NE(ReadBytes(rig.request.BaseName + ".srt").find(IntToTimeStr(in) + " --> "), std::string::npos);
}

}  // namespace
}  // namespace tle::test
