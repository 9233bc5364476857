// Moving one character across the boundary of two neighbouring subtitles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/subtitle_writer.h"
#include "document/text_balance.h"
#include "document_fixture.h"

namespace tle::test {
namespace {

// Gives text i the span i*100 to i*100+80, so the second subtitle runs 100-180. LayerLines stays
// empty, which leaves Put1 and Get1 just the texts in Subs to change.
Document Srt(std::vector<std::string> texts) {
    Document doc;
    doc.SubFormat = kSrt;
    for (size_t i = 0; i < texts.size(); ++i)
        doc.Subs.push_back(
            TSub{int32_t(i + 1), int32_t(i + 1), Centis(i * 100), Centis(i * 100 + 80), texts[i]});
    return doc;
}

std::vector<std::string> Texts(const Document& doc) {
    std::vector<std::string> out;
    for (const TSub& s : doc.Subs)
        out.push_back(s.Dialogue);
    return out;
}

// kPut moves the first character of subtitle c to the end of the one before it; kGet moves the
// last character of the one before to the front of c.
enum class Op { kPut, kGet };

// A move needs a giver with at least two characters, so no text is emptied by it, while the taker
// may be empty. The return value, SubsDirty and a difference in the texts must agree.
TEST(TextBalance, MovesOneCharacterAcrossTheBoundary) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        Op op;
        int c;
        std::vector<std::string> want;  // equal to TEXTS when nothing may change
    };
    // Index c names the later subtitle of the pair, so 0 has no partner, and -1 and 2 lie outside
    // the two. A character is a whole code point, not a byte; in a \N break the backslash counts
    // as one by itself.
    const Case cases[] = {
        {"put", {"abc", "def"}, Op::kPut, 1, {"abcd", "ef"}},
        {"get", {"abc", "def"}, Op::kGet, 1, {"ab", "cdef"}},
        {"put of a one-character text", {"abc", "d"}, Op::kPut, 1, {"abc", "d"}},
        {"get into a one-character text", {"abc", "d"}, Op::kGet, 1, {"ab", "cd"}},
        {"get from a one-character text", {"a", "def"}, Op::kGet, 1, {"a", "def"}},
        {"put into an empty text", {"", "de"}, Op::kPut, 1, {"d", "e"}},
        {"get into an empty text", {"ab", ""}, Op::kGet, 1, {"a", "b"}},
        {"put of an empty text", {"ab", ""}, Op::kPut, 1, {"ab", ""}},
        {"first subtitle in focus", {"abc", "def"}, Op::kPut, 0, {"abc", "def"}},
        {"no subtitle in focus", {"abc", "def"}, Op::kGet, -1, {"abc", "def"}},
        {"focus past the end", {"abc", "def"}, Op::kGet, 2, {"abc", "def"}},
        {"a line break moves its backslash only", {"ab", "\\Ncd"}, Op::kPut, 1, {"ab\\", "Ncd"}},
        {"Chinese characters move whole", {"你好", "世界"}, Op::kPut, 1, {"你好世", "界"}},
        {"a character outside the BMP moves whole", {"a\U0001F600", "b"}, Op::kGet, 1, {"a", "\U0001F600b"}},
        {"one character outside the BMP is one character",
         {"a", "\U0001F600"},
         Op::kPut,
         1,
         {"a", "\U0001F600"}},
        {"bytes that are not UTF-8 stay", {"a", "\xFF\xFE"}, Op::kPut, 1, {"a", "\xFF\xFE"}},
    };
    for (const Case& t : cases) {
        Document doc = Srt(t.texts);
        const bool changed = t.op == Op::kPut ? Put1(doc, t.c) : Get1(doc, t.c);
        EXPECT_EQ(Texts(doc), t.want) << t.name;
        EXPECT_EQ(changed, t.want != t.texts) << t.name;
        EXPECT_EQ(doc.SubsDirty, changed) << t.name;
        if (changed) {
            // The cases that change something use c = 1, so the pair is Subs[0] and Subs[1].
            EXPECT_TRUE(doc.Subs[0].Changed && doc.Subs[1].Changed) << t.name;
        }
    }
}

TEST(TextBalance, PutThenGetRestoresBothTexts) {
    Document doc = Srt({"x", "上\U0001F600z", "q"});
    // The first text grows to x上 and then takes the emoji, leaving z in the middle; the two Get1
    // calls give both back in reverse order. The times checked below are the ones Srt() set:
    // moving text must not move them.
    ASSERT_TRUE(Put1(doc, 1));
    ASSERT_TRUE(Put1(doc, 1));
    ASSERT_TRUE(Get1(doc, 1));
    ASSERT_TRUE(Get1(doc, 1));
    EXPECT_EQ(Texts(doc), (std::vector<std::string>{"x", "上\U0001F600z", "q"}));
    EXPECT_EQ(doc.Subs[0].TimeIn, 0);
    EXPECT_EQ(doc.Subs[1].TimeOut, 180);
}

// Loads from a file, because Put1 and Get1 also have to update LayerLines, which Srt() leaves
// empty.
struct AssBalance : DocumentFixture, ::testing::Test {};

// The ASS file lines take the shown text: override blocks go, the line is written in the layer's
// form, and the file as saved holds the new texts.
TEST_F(AssBalance, FileLinesTakeTheShownText) {
    WriteLines(".ass", Ass({Dlg(0, "0:00:01.00", "0:00:02.00", "{\\i1}abc{\\i0}"),
                            Dlg(0, "0:00:03.00", "0:00:04.00", "de{\\b1}f"),
                            Dlg(1, "0:00:03.00", "0:00:04.00", "other layer")}));
    ASSERT_TRUE(Load().ok);
    ASSERT_EQ(doc.Subs.size(), 2u);
    // Here d moves from the second text to the first. The {\b1} inside the second line and the
    // blocks round abc vanish, because both lines are rebuilt from the shown texts abcd and ef.
    ASSERT_TRUE(Put1(doc, 1));
    EXPECT_EQ(doc.LayerLines[0].Dialogue, "abcd");
    EXPECT_EQ(doc.LayerLines[1].Dialogue, "ef");
    EXPECT_EQ(doc.LayerLines[1].Original, "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,ef");
    const std::vector<std::string> lines = SplitLines(SubtitleText(doc));
    // Looks for a whole line anywhere in the output, so the checks do not depend on the header or
    // on line order.
    const auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(has(Dlg(0, "0:00:01.00", "0:00:02.00", "abcd")));
    EXPECT_TRUE(has(Dlg(0, "0:00:03.00", "0:00:04.00", "ef")));
    EXPECT_TRUE(has(Dlg(1, "0:00:03.00", "0:00:04.00", "other layer")));
}

TEST_F(AssBalance, JoinedSubtitlesOnEitherSideAreLeftAlone) {
    // ab overlaps cd and gh overlaps ij, so five lines give three subtitles: joined, single,
    // joined. In both neighbouring pairs one side stands for two file lines, and the call must
    // refuse without setting the dirty flag.
    WriteLines(".ass",
               Ass({Dlg(1, "0:00:01.00", "0:00:02.00", "ab"), Dlg(1, "0:00:01.50", "0:00:02.50", "cd"),
                    Dlg(1, "0:00:05.00", "0:00:06.00", "ef"), Dlg(1, "0:00:08.00", "0:00:09.00", "gh"),
                    Dlg(1, "0:00:08.50", "0:00:09.50", "ij")}));
    request.Layer = 1;  // lines of this layer that overlap are joined into one subtitle
    ASSERT_TRUE(Load().ok);
    ASSERT_EQ(doc.Subs.size(), 3u);
    const std::vector<std::string> before = Texts(doc);
    EXPECT_FALSE(Put1(doc, 1));  // the one before is joined
    EXPECT_FALSE(Get1(doc, 1));
    EXPECT_FALSE(Put1(doc, 2));  // the one in focus is joined
    EXPECT_FALSE(Get1(doc, 2));
    EXPECT_EQ(Texts(doc), before);
    EXPECT_FALSE(doc.SubsDirty);
}

}  // namespace
}  // namespace tle::test
