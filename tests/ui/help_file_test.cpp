// The help document travels in the program's resources and is written out for the desktop's viewer.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_paths.h"
#include "ui/help_file.h"
#include "ui/help_window.h"
#include "ui/resources.h"
#include "ui_fixture.h"

namespace tle::test {
namespace {

// Follows the help document from its source to the screen. ExtractHelpFile writes the embedded
// copy into a folder the test names, FindInstalledHelpFile searches the disk, and OpenHelp hands a
// path to the desktop's viewer with a HelpWindow as the fallback. Tests that create files keep
// them in a TempDir of their own. The viewer test also changes the process-wide PATH, which has to
// be put back for whatever runs later in the same process.
TEST(HelpFile, WrittenOnceIntoTheSettingsFolder) {
    App();
    InitResources();
    TempDir dir;
    const std::string folder = (dir.Path() / "tarvik").string();  // made when missing
    const std::string path = ExtractHelpFile(folder);
    ASSERT_FALSE(path.empty());
    const std::string text = ReadBytes(path);
    for (const char* topic : {"如何给一部影片打时间轴", "给新剧本打轴", "修改已有时轴", "打开影片", "键盘",
                              "鼠标", "播放方式", "冲突仲裁规则", "磁石", "工具窗口"}) {
        EXPECT_NE(text.find(topic), std::string::npos) << topic;
    }
    // A damaged copy is replaced; an intact one is left alone.
    WriteBytes(path, "broken");
    // The broken file still has the right name, so the path alone proves nothing here; the byte
    // comparison after it shows that the content was judged and rewritten.
    EXPECT_EQ(ExtractHelpFile(folder), path);
    EXPECT_EQ(ReadBytes(path), text);
}

TEST(HelpFile, AFolderThatCannotBeMadeGivesNoPath) {
    App();
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user running the tests has.
    EXPECT_EQ(ExtractHelpFile(dir.File("file") + "/help"), "");
}

TEST(HelpFile, TheInstalledCopyIsFoundBesideTheProgramThenInTheDataFolders) {
    TempDir dir;
    const auto install = [&](const std::string& share) {
        std::filesystem::create_directories(dir.Path() / share / "tarvik" / "help");
        WriteBytes(dir.File(share + "/tarvik/help/ReadMe.html"), "<html></html>");
        return dir.File(share + "/tarvik/help/ReadMe.html");
    };
    const std::string beside = install("prefix/share");
    const std::string data = install("data");
    std::filesystem::create_directories(dir.Path() / "prefix" / "bin");
    std::filesystem::create_directories(dir.Path() / "other" / "bin");
    struct Case {
        std::string exeDir;
        std::string xdgDataDirs;
        std::string found;
    };
    // The first row has a copy in both places, so it fixes the priority: the one beside the
    // program wins. In the second, other/bin has no share folder next to it and "none" does not
    // exist, so the search must go on to the last entry, whose trailing slash must do no harm. The
    // last row has no program folder at all and goes straight to the data folders.
    const Case cases[] = {
        {dir.File("prefix/bin"), dir.File("data"), beside},
        {dir.File("other/bin"), dir.File("none") + ":" + dir.File("data") + "/", data},
        {dir.File("other/bin"), "data:" + dir.File("none"), ""},  // relative entries are ignored
        {"", dir.File("data"), data},
    };
    for (const auto& c : cases) {
        const std::string found = FindInstalledHelpFile(c.exeDir, c.xdgDataDirs);
        // Both sides are normalised because a found path may carry "..", or a doubled slash from
        // the trailing one above; only the place counts, not its spelling. An empty path stays
        // empty.
        EXPECT_EQ(std::filesystem::path(found).lexically_normal(),
                  std::filesystem::path(c.found).lexically_normal())
            << c.exeDir << " | " << c.xdgDataDirs;
    }
}

TEST(HelpFile, TheBuildTreeHoldsTheHelpDocumentWhereTheProgramLooks) {
    // The data folder is one that does not exist, so a copy installed on the machine cannot
    // satisfy the test in place of the build tree's.
    const std::string found = FindInstalledHelpFile(BinDir().string(), "/nonexistent");
    ASSERT_FALSE(found.empty()) << "share/tarvik/help beside " << BinDir();
    EXPECT_EQ(ReadBytes(found), ReadBytes(std::string(TLE_SOURCE_DIR) + "/resources/help/ReadMe.html"));
}

// F1 never does nothing: without a viewer on the desktop, or with one that fails, the help shows in
// a window of our own, with its text; a viewer that works leaves our window closed.
TEST(HelpWindow, ShowsTheHelpWhenTheDesktopCannot) {
    App();
    InitResources();
    TempDir dir;
    const std::string help = ExtractHelpFile((dir.Path() / "help").string());
    ASSERT_FALSE(help.empty());
    const std::string bin = (dir.Path() / "bin").string();
    std::filesystem::create_directories(bin);
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = path != nullptr ? path : "";
    const auto viewer = [&](const char* status) {
        WriteBytes(bin + "/xdg-open", std::string("#!/bin/sh\nexit ") + status + "\n");
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    };
    // Runs the event loop until the window shows or the limit passes, since the viewer's failure
    // may become known only after OpenHelp has returned.
    const auto shown = [](HelpWindow& w, int limitMs) {
        QElapsedTimer clock;
        clock.start();
        while (!w.isVisible() && clock.elapsed() < limitMs)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return w.isVisible();
    };
    struct Case {
        const char* name;
        const char* status;  // the viewer's exit status; nothing: no viewer at all
        bool ours;
    } cases[] = {{"no viewer", nullptr, true}, {"a viewer that fails", "3", true}, {"a viewer", "0", false}};
    for (const Case& c : cases) {
        // Clears the previous row's script, so "no viewer" really has none; removing a missing
        // file is not an error.
        std::filesystem::remove(bin + "/xdg-open");
        if (c.status != nullptr) viewer(c.status);
        // PATH holds this one folder only, which hides any real xdg-open on the machine.
        setenv("PATH", bin.c_str(), 1);
        HelpWindow window(nullptr);
        OpenHelp(QString::fromStdString(help), window);
        // The 5000 ms is an upper bound that ends as soon as the window appears. The 1500 ms is
        // spent in full when the test passes, because absence can only be shown by waiting.
        EXPECT_EQ(shown(window, c.ours ? 5000 : 1500), c.ours) << c.name;
        setenv("PATH", oldPath.c_str(), 1);
        if (!c.ours) continue;
        EXPECT_EQ(window.Browser()->source().toLocalFile().toStdString(), help) << c.name;
        EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("如何给一部影片打时间轴")))
            << c.name;
    }
    // Without a written copy, the program's own one shows.
    HelpWindow window(nullptr);
    window.ShowDocument(QString());
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("塔维克时间轴")));
}

}  // namespace
}  // namespace tle::test
