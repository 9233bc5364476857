// The help document travels in the program's resources and is written out for the desktop's viewer.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_paths.h"
#include "ui/help_file.h"
#include "ui/resources.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

TEST(HelpFile, WrittenOnceIntoTheSettingsFolder) {
    App();
    InitResources();
    TempDir dir;
    const std::string folder = (dir.Path() / "tarvik").string();  // made when missing
    const std::string path = ExtractHelpFile(folder);
    ASSERT_FALSE(path.empty());
    const std::string text = ReadBytes(path);
    for (const char* topic : {"打开影片", "键盘", "鼠标", "播放方式", "冲突仲裁规则", "磁石", "工具窗口"}) {
        EXPECT_NE(text.find(topic), std::string::npos) << topic;
    }
    // A damaged copy is replaced; an intact one is left alone.
    WriteBytes(path, "broken");
    EXPECT_EQ(ExtractHelpFile(folder), path);
    EXPECT_EQ(ReadBytes(path), text);
}

TEST(HelpFile, AFolderThatCannotBeMadeGivesNoPath) {
    App();
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    EXPECT_EQ(ExtractHelpFile(dir.File("file") + "/help"), "");
}

}  // namespace
}  // namespace tle::test
