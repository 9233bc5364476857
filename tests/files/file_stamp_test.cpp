#include "files/file_stamp.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tle {
namespace {

// The hash takes whole words and keeps the rest for the next piece: how a text is cut into pieces
// must not change it.
TEST(ContentHash, PiecesOfAnySizeHashAsTheWhole) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>(i * 37 + 11);
    const uint64_t whole = HashOf(text);
    for (const size_t step : {1u, 3u, 7u, 8u, 9u, 15u, 64u, 299u}) {
        ContentHash hash;
        for (size_t at = 0; at < text.size(); at += step) {
            hash.Add(std::string_view(text).substr(at, step));
            hash.Add(std::string_view());
        }
        EXPECT_EQ(hash.Value(), whole) << "pieces of " << step;
        EXPECT_EQ(hash.Size(), text.size());
    }
}

TEST(ContentHash, OneByteMoreOrOtherChangesIt) {
    const std::string base = "1\r\n00:00:01,000 --> 00:00:02,500\r\n你好\r\n";
    std::vector<std::string> texts = {"", std::string(1, '\0'), std::string(8, '\0'), base};
    texts.push_back(base + std::string(1, '\0'));  // a trailing zero byte is not the padding
    for (const size_t at : {size_t{0}, size_t{7}, size_t{8}, base.size() - 1}) {
        std::string other = base;
        other[at] ^= 1;
        texts.push_back(other);
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_NE(HashOf(texts[i]), HashOf(texts[j])) << i << " and " << j;
}

}  // namespace
}  // namespace tle
