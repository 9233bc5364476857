#include "document/text_utils.h"

#include <gtest/gtest.h>

namespace tle {
namespace {

TEST(TextUtils, IsHaveChineseLooksOnlyAtTheBasicIdeographRange) {
    const struct {
        std::u16string text;
        bool chinese;
    } cases[] = {
        {u"", false},
        {u"plain ASCII", false},
        {u"\u9FA6 beyond the range", false},
        {u"\u3400 extension A", false},
        {u"x\u4E00", true},
        {u"\u9FA5", true},
        {u"中文 and English", true},
        {std::u16string(u"abc\0中", 5), false},  // the scan stops at the first NUL
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHaveChinese(c.text), c.chinese) << Utf16ToUtf8(c.text);
}

TEST(TextUtils, LengthColourFadesFromWhiteThroughRedToPurple) {
    const struct {
        std::string text;
        RgbColor colour;
    } cases[] = {
        {"", {255, 255, 255}},
        {std::string(69, 'a'), {255, 255, 255}},
        {std::string(70, 'a'), {255, 255, 180}},
        {std::string(76, 'a'), {255, 200, 0}},
        {std::string(84, 'a'), {205, 0, 40}},
        {std::string(100, 'a'), {64, 0, 192}},
        // Of a two-line text one half is measured: the part before the break when the break lies
        // in the second half, else the part after it.
        {"aaaa\\Nb", {255, 255, 255}},
        {std::string(70, 'a') + "\\N" + "b", {255, 255, 180}},
        {"b\\N" + std::string(76, 'a'), {255, 200, 0}},
        {std::string(70, 'a') + "\\N" + std::string(100, 'b'), {64, 0, 192}},
        // Bytes count, not characters: 24 ideographs are 72 bytes.
        {"中中中中中中中中中中中中中中中中中中中中中中中中", {255, 255, 120}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLegthColor(c.text), c.colour) << c.text;
}

TEST(TextUtils, Utf8AndUtf16RoundTripIncludingSurrogatePairs) {
    const std::string text = "a中\xF0\x9F\x98\x80z";  // U+1F600 needs a surrogate pair
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"a中\U0001F600z");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    EXPECT_EQ(Utf16Length(text), 5u);
    EXPECT_EQ(AdvanceUtf16Units(text, 0, 2), 4u);  // past "a中"
    EXPECT_EQ(AdvanceUtf16Units(text, 0, 4), 8u);  // past the pair
    EXPECT_EQ(AdvanceUtf16Units(text, 0, 99), text.size());
}

TEST(TextUtils, MalformedUtf8IsFoundAndNeverCrashesTheConverters) {
    const struct {
        std::string bytes;
        std::optional<size_t> firstBad;
    } cases[] = {
        {"plain", std::nullopt},
        {"ok\xE4\xB8\xAD", std::nullopt},
        {"ab\xE4\xB8", 2},        // cut short
        {"\xC0\xAF", 0},          // overlong "/"
        {"x\xED\xA0\x80", 1},     // a surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"a\x80", 1},             // a lone continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstInvalidUtf8(c.bytes), c.firstBad) << c.bytes;
        EXPECT_EQ(IsValidUtf8(c.bytes), !c.firstBad.has_value());
        EXPECT_FALSE(Utf8ToUtf16(c.bytes).empty());
    }
    EXPECT_EQ(Utf8ToUtf16("a\x80"), u"a\uFFFD");
}

}  // namespace
}  // namespace tle
