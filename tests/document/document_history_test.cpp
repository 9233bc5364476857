// The edit history on documents in memory: which records make a step, gestures, unrecorded edits,
// another file, and the bounds on steps and memory.
#include "document/document_history.h"

#include <gtest/gtest.h>

#include "document/subtitle_writer.h"

namespace tle {
namespace {

Document SrtOf(int count) {
    Document doc;
    doc.SubFormat = kSrt;
    doc.SubFileName = "/films/film.srt";
    for (int i = 0; i < count; ++i)
        doc.Subs.push_back(TSub{i + 1, i + 1, 100 * i, 100 * i + 80, "text " + std::to_string(i), false});
    return doc;
}

std::vector<Centis> Ins(const Document& doc) {
    std::vector<Centis> out;
    for (const TSub& s : doc.Subs)
        out.push_back(s.TimeIn);
    return out;
}

TEST(DocumentHistory, OnlyChangesOfTheSubtitlesMakeSteps) {
    Document doc = SrtOf(3);
    DocumentHistory h;
    EXPECT_FALSE(h.Record(doc, {}));  // the first record takes the document as it is
    EXPECT_FALSE(h.Record(doc, {}));
    doc.Subs[0].Changed = true;  // a flag for the writer, not an edit
    EXPECT_FALSE(h.Record(doc, {}));
    doc.Subs[1].Dialogue = "typed";
    EXPECT_TRUE(h.Record(doc, {1, 1}));
    EXPECT_EQ(h.UndoSteps(), 1u);
    const auto r = h.Undo(doc, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Place.SubCurr, 1);
    EXPECT_EQ(doc.Subs[1].Dialogue, "text 1");
    EXPECT_FALSE(h.Undo(doc, {}));
}

TEST(DocumentHistory, AGestureIsOneStepAndANewEditEndsRedo) {
    Document doc = SrtOf(3);
    DocumentHistory h;
    h.Reset(doc);
    for (int k = 1; k <= 3; ++k) {
        doc.Subs[1].TimeIn += 5;
        EXPECT_TRUE(h.Record(doc, {}, {7, false}));
    }
    EXPECT_EQ(h.UndoSteps(), 1u);
    doc.Subs[2].TimeIn += 5;
    h.Record(doc, {}, {8, false});
    doc.Subs[2].TimeIn += 5;
    h.Record(doc, {}, {0, false});
    doc.Subs[2].TimeIn += 5;
    h.Record(doc, {}, {0, false});  // gesture 0: every record its own step
    EXPECT_EQ(h.UndoSteps(), 4u);

    ASSERT_TRUE(h.Undo(doc, {}));
    ASSERT_TRUE(h.Undo(doc, {}));
    ASSERT_TRUE(h.Undo(doc, {}));
    EXPECT_EQ(Ins(doc), (std::vector<Centis>{0, 115, 200}));
    ASSERT_TRUE(h.Undo(doc, {}));
    EXPECT_EQ(Ins(doc), (std::vector<Centis>{0, 100, 200}));
    ASSERT_TRUE(h.Redo(doc, {}));
    EXPECT_EQ(Ins(doc), (std::vector<Centis>{0, 115, 200}));
    EXPECT_EQ(h.RedoSteps(), 3u);
    // After an undo the same gesture goes on as a new step.
    doc.Subs[0].TimeIn = 3;
    h.Record(doc, {}, {7, false});
    EXPECT_EQ(h.UndoSteps(), 2u);
    EXPECT_EQ(h.RedoSteps(), 0u);
    EXPECT_FALSE(h.Redo(doc, {}));
}

TEST(DocumentHistory, AnEditNobodyRecordedIsTakenBackFirst) {
    Document doc = SrtOf(2);
    DocumentHistory h;
    h.Reset(doc);
    doc.Subs[0].Dialogue = "recorded";
    h.Record(doc, {});
    doc.Subs[1].Dialogue = "not recorded";
    ASSERT_TRUE(h.Undo(doc, {}));
    EXPECT_EQ(doc.Subs[0].Dialogue, "recorded");
    EXPECT_EQ(doc.Subs[1].Dialogue, "text 1");
    ASSERT_TRUE(h.Undo(doc, {}));
    EXPECT_EQ(doc.Subs[0].Dialogue, "text 0");
}

TEST(DocumentHistory, UndoNeverCrossesAnotherFileOrLayer) {
    Document doc = SrtOf(2);
    DocumentHistory h;
    h.Reset(doc);
    doc.Subs[0].TimeIn = 7;
    h.Record(doc, {});
    Document other = doc;
    other.SubFileName = "/films/other.srt";
    EXPECT_FALSE(h.Undo(other, {}));
    EXPECT_EQ(other.Subs[0].TimeIn, 7);
    EXPECT_FALSE(h.CanUndo());

    Document layered = doc;
    layered.SubFormat = kAss;
    layered.SubFileName = "/films/film.ass";
    h.Reset(layered);
    layered.Subs[0].TimeIn = 9;
    h.Record(layered, {});
    layered.EditedLayer = 1;
    EXPECT_FALSE(h.Record(layered, {}));
    EXPECT_FALSE(h.CanUndo());
}

TEST(DocumentHistory, TheOldestStepsGoBeyondTheLimits) {
    Document doc = SrtOf(4);
    DocumentHistory few({3, size_t{1} << 30});
    few.Reset(doc);
    for (int k = 0; k < 5; ++k) {
        doc.Subs[static_cast<size_t>(k % 4)].TimeOut += 1;
        few.Record(doc, {});
    }
    EXPECT_EQ(few.UndoSteps(), 3u);
    while (few.Undo(doc, {}))
        ;
    EXPECT_EQ(doc.Subs[0].TimeOut, 81) << "the first two steps were let go";
    EXPECT_EQ(doc.Subs[1].TimeOut, 181);

    DocumentHistory tiny({1000, 1});
    tiny.Reset(doc);
    for (int k = 0; k < 3; ++k) {
        doc.Subs[0].Dialogue += "!";
        tiny.Record(doc, {});
    }
    EXPECT_EQ(tiny.UndoSteps(), 1u) << "the newest step always stays";
}

// A file line is the layer's line form of its times and fields, or a text of its own (not yet
// rewritten after its times moved, or never in that form). Undo brings back which of the two it was,
// even where the record found the very same text at other times.
TEST(DocumentHistory, ALineKeepsItsOwnTextOrItsLineFormExactly) {
    Document doc;
    doc.SubFileName = "/films/film.ass";
    for (int i = 0; i < 3; ++i) {
        TOriginal line{
            i, 100 * i, 100 * i + 80, 0, SharedText("text " + std::to_string(i)), "Default,,0,0,0,,", {}};
        line.Original = EditedLayerLine(line, 0);
        doc.FileLines.push_back(line);
        doc.LayerLines.push_back(line);
        doc.Subs.push_back(TSub{i, i, line.TimeIn, line.TimeOut, line.Dialogue, false});
    }
    DocumentHistory h;
    h.Reset(doc);
    const auto move = [&](int delta) {
        doc.Subs[1].TimeIn += delta;
        doc.LayerLines[1].TimeIn += delta;
    };
    const SharedText formed = doc.LayerLines[1].Original;
    move(10);  // the line keeps its text, no longer its line form
    ASSERT_TRUE(h.Record(doc, {}));
    doc.LayerLines[1].Original = EditedLayerLine(doc.LayerLines[1], 0);  // as a write rewrites it
    const SharedText rewritten = doc.LayerLines[1].Original;
    move(-10);  // back at the times of its first text, the line still holds the rewritten one
    ASSERT_TRUE(h.Record(doc, {}));
    doc.LayerLines[1].Original = formed;  // the first text again, at its own times
    move(5);
    ASSERT_TRUE(h.Record(doc, {}));

    const SharedText states[] = {formed, formed, rewritten, formed};
    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(h.Undo(doc, {}));
        EXPECT_EQ(doc.LayerLines[1].Original, states[k]) << "undo to state " << k;
    }
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(h.Redo(doc, {}));
        EXPECT_EQ(doc.LayerLines[1].Original, states[k]) << "redo to state " << k;
    }
}

// A step keeps what changed: one subtitle moved, every subtitle moved (their times, not their texts),
// or one taken out of a long document (every later number shifts: numbers, not a copy).
TEST(DocumentHistory, StepsKeepWhatChangedNotTheDocument) {
    constexpr int kCount = 20000;
    Document doc = SrtOf(kCount);
    for (TSub& s : doc.Subs)
        s.Dialogue = "a subtitle text long enough to live on the heap #" + std::to_string(s.IndexBegin);
    const Document loaded = doc;
    DocumentHistory h;
    h.Reset(doc);
    doc.Subs[kCount / 2].TimeIn += 10;
    h.Record(doc, {});
    EXPECT_LT(h.Bytes(), 2048u);

    // Every subtitle later: a step of times only.
    const size_t before = h.Bytes();
    for (TSub& s : doc.Subs) {
        s.TimeIn += 100;
        s.TimeOut += 100;
    }
    h.Record(doc, {});
    EXPECT_LT(h.Bytes() - before, size_t{kCount} * sizeof(DocumentHistory::Times) * 2 + 4096);

    doc.Subs.erase(doc.Subs.begin() + kCount / 3);
    for (size_t i = 0; i < doc.Subs.size(); ++i)
        doc.Subs[i].IndexBegin = doc.Subs[i].IndexEnd = static_cast<int32_t>(i + 1);
    h.Record(doc, {});
    EXPECT_LT(h.Bytes(), size_t{kCount} * 2 * 4 * 2 + 4096);
    EXPECT_LT(h.Bytes() * 5, doc.Subs.size() * (sizeof(TSub) + 60)) << "far less than a copy";

    while (h.Undo(doc, {}))
        ;
    ASSERT_EQ(doc.Subs.size(), loaded.Subs.size());
    for (size_t i = 0; i < doc.Subs.size(); ++i) {
        ASSERT_EQ(doc.Subs[i].IndexBegin, loaded.Subs[i].IndexBegin);
        ASSERT_EQ(doc.Subs[i].TimeIn, loaded.Subs[i].TimeIn);
        ASSERT_EQ(doc.Subs[i].Dialogue, loaded.Subs[i].Dialogue);
    }
}

}  // namespace
}  // namespace tle
