/*
 * Generates SRT and ASS text in memory, loads it through FileTimingRig and drives the timing
 * engine with random operations. Run seeds the generator, then for each step applies one edit and
 * checks the map and line ranges, and at every tenth step also saves and reloads to compare the
 * texts. The edits draw from one generator, so in the same build a seed repeats its run. The
 * caller has to make sure the document loaded before calling Run.
 */
#pragma once

// A document of real files edited at random with a fixed seed: the random-editing and the undo tests
// share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "document/subtitle_reader.h"
#include "document/subtitle_writer.h"
#include "document/time_codes.h"
#include "support/fake_clock.h"
#include "support/test_paths.h"
#include "timing/document_files.h"
#include "timing_rig.h"

namespace tle::test {

inline constexpr int kMedia = 30000;  // five minutes

// A few seconds in the normal run; TLE_RANDOM_EDIT_STEPS asks for a longer one and
// TLE_RANDOM_EDIT_SEED for other seeds.
inline int Steps() {
    // An unset variable, text that is no number, zero and negative values all fall back to 1200.
    const char* steps = std::getenv("TLE_RANDOM_EDIT_STEPS");
    return steps != nullptr && std::atoi(steps) > 0 ? std::atoi(steps) : 1200;
}

// The generators index this with i % 9, so it must keep at least nine entries.
inline const char* const kTexts[] = {
    "Hello, world",    "{\\i1}slanted{\\i0} words", "你好。今天天气很好", "one (two) three",    "short",
    "a\\Nb two lines", "他说（很好）是的",          "well... yes! no?",   "  spaced  text here"};

inline std::string SrtDocument(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // Each line lasts 300 cs and leaves 150 cs free: 200..500, then 650..950. Sixty of them
        // end at 27050, inside the media.
        const Centis in = 200 + i * 450;
        out += std::to_string(i + 1) + "\r\n" + IntToTimeStr(in) + " --> " + IntToTimeStr(in + 300) + "\r\n";
        // The number makes every text unique, so losing one of the repeated texts still changes
        // the sorted pieces.
        std::string text = std::string(kTexts[i % 9]) + " #" + std::to_string(i);
        // SRT holds real line breaks. The replacement contains no escape itself, so the loop ends.
        for (size_t b; (b = text.find("\\N")) != std::string::npos;)
            text.replace(b, 2, "\r\n");
        out += text + "\r\n\r\n";
    }
    return out;
}

// Layer 0 apart, layer 1 in overlapping pairs (merged into one subtitle by the reader).
inline std::string AssDocument(int count) {
    std::string out =
        "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
        "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,a comment\r\n";
    for (int i = 0; i < count; ++i) {
        const Centis in = 200 + i * 450;
        const std::string text = std::string(kTexts[i % 9]) + " #" + std::to_string(i);
        out += "Dialogue: 0," + IntToTimeAssStr(in) + "," + IntToTimeAssStr(in + 300) + ",Default,,0,0,0,," +
               text + "\r\n";
        // Even lines start 100 cs later and odd ones 50 cs earlier, which makes the pairs:
        // 300..630 overlaps 600..930, while the next begins at 1200.
        const Centis in1 = in + (i % 2 == 0 ? 100 : -50);
        out += "Dialogue: 1," + IntToTimeAssStr(in1) + "," + IntToTimeAssStr(in1 + 330) +
               ",Sign,,0,0,0,,L1 " + text + "\r\n";
    }
    return out + "\r\n[Fonts]\r\n";
}

// Every text cut at its line breaks, empty pieces left out, sorted: merging and the dropped
// trailing break of a split do not change it, losing a text does.
inline std::vector<std::string> Pieces(const std::vector<TSub>& subs) {
    std::vector<std::string> out;
    for (const TSub& s : subs) {
        size_t from = 0;
        // The loop is left before the increment when no break is found, so b + 2 is computed only
        // from a real position.
        for (size_t b;; from = b + 2) {
            b = s.Dialogue.find("\\N", from);
            std::string piece(s.Dialogue.substr(from, b == std::string::npos ? std::string::npos : b - from));
            if (!piece.empty()) out.push_back(piece);
            if (b == std::string::npos) break;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct EditRig : FileTimingRig {
    EditRig(const std::string& ext, const std::string& bytes, int layer)
        : FileTimingRig(ext, bytes, kMedia, "UTF-8", layer) {
        panel.PanelWavWidth = 800;
        panel.VideoWindHeight = 400;
        // A generator of its own with a constant seed: every rig gets the same magnets, whatever
        // seed Run uses.
        std::mt19937 fill(7);
        magnets.In.assign(kMedia + 500, 0);
        magnets.Out.assign(kMedia + 500, 0);
        for (int k = 0; k < kMedia / 20; ++k) {
            magnets.In[fill() % kMedia] = static_cast<uint8_t>(3 + fill() % 5);
            magnets.Out[fill() % kMedia] = static_cast<uint8_t>(3 + fill() % 5);
        }
    }

    // Both ends are included, so Pick(-1, n) also yields the invalid indexes just before and just
    // after the list.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // One random edit; returns which (0..13: 9 and 10 join, 11 and 12 split).
    int RandomOp() {
        // Taken before the edit. With no subtitles left the ranges below stay valid: Pick(-1, n -
        // 1) becomes Pick(-1, -1).
        const int n = static_cast<int>(doc.Subs.size());
        settings.Law = Pick(0, 4);
        settings.MinTimePosition = Pick(0, 5);
        settings.UseMagnet = Pick(0, 1) == 1;
        settings.KeyStepPosition = Pick(0, 9);
        settings.StepDivisor = Pick(1, 2);
        place.ShiftHeld = Pick(0, 3) == 0;
        place.MouseOverWave = Pick(0, 1) == 1;
        panel.MouseY = Pick(0, 800);
        timeline.CursorSub = Pick(-1, n);
        doc.SubCurr = Pick(-1, n - 1);
        const int c = timeline.CursorSub;
        const bool valid = c >= 0 && c < n;
        // With a valid cursor, four times in five the play position lies 0 to 40 cs after that
        // subtitle's in-point, otherwise anywhere. The factor 10 turns centiseconds into
        // milliseconds.
        place.PlayPos = valid && Pick(0, 4) > 0
                            ? (int64_t{doc.Subs[static_cast<size_t>(c)].TimeIn} + Pick(0, 40)) * 10
                            : Pick(0, kMedia) * 10;
        panel.ViewBeginPoint = 2 * Pick(0, kMedia - 800);
        const int op = Pick(0, 13);
        switch (op) {
            case 0:
            case 1:
            case 2:
                engine.Move(Pick(0, 1), Pick(-300, 300));
                break;
            case 3:
                engine.CutInAt(Pick(0, kMedia), Pick(0, 3) == 0);
                break;
            case 4:
                engine.CutOutAt(Pick(0, kMedia), Pick(0, 3) == 0);
                break;
            case 5:
                engine.DelSub(Pick(-1, n));
                break;
            case 6:
                engine.MoveToHere(Pick(0, kMedia));
                break;
            case 7:
                engine.MoveBehind(c + 1, Pick(-100, 100));
                break;
            case 8:
                // The shift is up to a quarter of the in-point either way, 2000 giving -500 to
                // 500, so this case needs a subtitle to read and does nothing without one.
                if (valid) {
                    const int64_t t0 = doc.Subs[static_cast<size_t>(c)].TimeIn;
                    engine.MoveElastic(Pick(0, 1) == 0 ? 0 : c + 1,
                                       static_cast<int>(t0 * Pick(-25, 25) / 100));
                }
                break;
            case 9:
            case 10:
                engine.Joint(c);
                break;
            case 11:
            case 12:
                engine.Shear(c);
                break;
            default:
                engine.CreatSelAndInd();
        }
        return op;
    }

    // The ranges of layer lines are inclusive and must follow each other without holes or
    // overlaps. Ranges 0..1 and 2..2 leave next at 3, which must then be the number of layer
    // lines.
    void CheckInvariants(int step) {
        std::vector<TWavSelect> fresh(timeline.WavSelect.size());
        FillWavSelect(fresh, doc.Subs);
        ASSERT_TRUE(fresh == timeline.WavSelect) << "map differs after step " << step;
        if (doc.SubFormat == kSrt) return;
        ASSERT_EQ(doc.Subs.size(), doc.SubsAsLoaded.size()) << step;
        int32_t next = 0;
        for (size_t i = 0; i < doc.Subs.size(); ++i) {
            ASSERT_EQ(doc.SubsAsLoaded[i].IndexBegin, next) << step;
            ASSERT_GE(doc.SubsAsLoaded[i].IndexEnd, next) << step;
            ASSERT_EQ(doc.Subs[i].IndexBegin, doc.SubsAsLoaded[i].IndexBegin) << step;
            ASSERT_EQ(doc.Subs[i].IndexEnd, doc.SubsAsLoaded[i].IndexEnd) << step;
            next = doc.SubsAsLoaded[i].IndexEnd + 1;
        }
        ASSERT_EQ(static_cast<size_t>(next), doc.LayerLines.size()) << step;
    }

    void CheckSaveLoadKeepsText(int step) {
        const auto before = Pieces(doc.Subs);
        ASSERT_TRUE(writer.SubtitleSave()) << step;
        // Loads into a separate document, so the edited one goes on unchanged by the reload.
        Document again;
        LoadRequest r = request;
        r.Reload = true;
        ASSERT_TRUE(SubtitleLoad(r, again, dialogs).ok) << step;
        ASSERT_EQ(Pieces(again.Subs), before) << "text lost after step " << step;
    }

    void Run(int steps, unsigned seed) {
        if (const char* extra = std::getenv("TLE_RANDOM_EDIT_SEED"))
            seed += static_cast<unsigned>(std::atoi(extra));
        rng.seed(seed);
        int joins = 0, splits = 0;
        for (int step = 0; step < steps; ++step) {
            const size_t count = doc.Subs.size();
            RandomOp();
            // Told by the change in the number of subtitles, not by the operation drawn, since an
            // operation may leave the list as it was.
            joins += doc.Subs.size() < count;
            splits += doc.Subs.size() > count;
            CheckInvariants(step);
            // A failed ASSERT leaves only the function it stands in, so the run has to stop here
            // itself.
            if (::testing::Test::HasFatalFailure()) return;
            if (step % 10 == 0) CheckSaveLoadKeepsText(step);
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_GT(joins, 3);  // the run reached the operations that rewrite the file
        EXPECT_GT(splits, 3);
        // The message is built only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
    }

    std::mt19937 rng;
};

}  // namespace tle::test
