#include "timing/shear_text.h"

#include <gtest/gtest.h>

#include "document/text_utils.h"

namespace tle::test {
namespace {

TEST(ShearText, GetTheCentre) {
    EXPECT_EQ(GetTheCentre(3, 8, 10), 3);  // 2 from the middle against 3
    EXPECT_EQ(GetTheCentre(4, 6, 10), 6);  // a tie goes to b
    EXPECT_EQ(GetTheCentre(-1, 0, 12), 0);
}

TEST(ShearText, ChoosesTheSplit) {
    const struct {
        const char* text;
        bool srt;
        const char* first;
        const char* second;
    } cases[] = {
        {"Hello, world", false, "Hello,", "world"},  // a space at the cut belongs to neither part
        {"你好。今天天气很好", false, "你好。", "今天天气很好"},
        {"abc def ghij", false, "abc def", "ghij"},
        {"ab cdefgh", false, "ab", "cdefgh"},
        {"你好，\u3000世界很大", false, "你好，", "世界很大"},
        {"abc \\N def", false, "abc", "def"},
        {"abc \\N def", true, "abc\\N", "def"},
        {"abcd   ", false, "abcd", "  "},  // a part of nothing but spaces keeps them
        {"abcdefghij", false, "abcde", "fghij"},
        {"abc\\Ndef", false, "abc", "def"},
        {"abc\\Ndef", true, "abc\\N", "def"},
        {"one (two) three", false, "one", "(two) three"},
        {"他说（很好）是的", false, "他说", "（很好）是的"},
        {"a, bc? defghijk", false, "a, bc?", "defghijk"},  // the mark nearest the middle
        {"Hello.", false, "Hel", "lo."},                   // a mark within 1 of the end: the middle
        // The middle falls inside a character of two code units: it goes whole to the first part.
        {"\U0001F600\U0001F601\U0001F602", false, "\U0001F600\U0001F601", "\U0001F602"},
        {"ab\U0001F600cd", false, "ab\U0001F600", "cd"},
    };
    for (const auto& c : cases) {
        const SplitParts parts = ChooseSplit(Utf8ToUtf16(c.text), c.srt);
        EXPECT_EQ(Utf16ToUtf8(parts.first), c.first) << c.text;
        EXPECT_EQ(Utf16ToUtf8(parts.second), c.second) << c.text;
    }
}

TEST(ShearText, CleansLeadingBreaksThenSpaces) {
    EXPECT_EQ(Utf16ToUtf8(CleanSplitText(Utf8ToUtf16("\\N\\N  \u3000\u3000ab"))), "ab");
    EXPECT_EQ(Utf16ToUtf8(CleanSplitText(Utf8ToUtf16(" \\Nab"))), "\\Nab");  // breaks come off first only
    EXPECT_EQ(CleanSplitText(Utf8ToUtf16("\\N\\N")), u"");
}

}  // namespace
}  // namespace tle::test
