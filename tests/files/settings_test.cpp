/*
 * These tests check how the settings are read from and written to the INI store, how slider
 * positions become captions, and what follows from a changed option. Most write a small file into
 * a temporary folder, wrap it in an IniFile and compare the Settings that LoadSettings returns.
 * The saving test goes the other way and then walks the key table to compare what comes back. The
 * remaining ones call plain functions on values alone: captions, change code, font choice and file
 * location. The environment test changes state of the whole process and has to put it back.
 */
#include "files/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "files/ini_file.h"
#include "files/settings_location.h"
#include "support/test_paths.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// No file is created, so each value here is a built-in default. The defaults are slider positions,
// not times: position 0 of MinTime already means 0.3 seconds.
TEST(Settings, MissingFileGivesTheDefaults) {
    TempDir dir;
    const Settings s = LoadSettings(IniFile(dir.File("none.ini")));
    EXPECT_EQ(s.MinTime, 0);
    EXPECT_EQ(MinTimeCaption(s.MinTime), "最短时轴:0.3秒");
    EXPECT_FALSE(s.WCWP);
    EXPECT_EQ(s.Law, 4);
    EXPECT_TRUE(s.WavSmooth);
    EXPECT_TRUE(s.MagnetReduce);
    EXPECT_TRUE(s.PreciseMagnets);
    EXPECT_EQ(s.KeyStepPosition, 3);
    EXPECT_EQ(s.SubFontName, "楷体");
    EXPECT_EQ(s.SubFontSize, 24);
    EXPECT_EQ(s.FullScreenWavMargin, 12);
    EXPECT_EQ(s.CodePage, "GBK");
}

// The store returns integers as written, so the limits are applied on loading: 15 becomes 9, -3
// becomes 0. The section and one key are in another case on purpose, as names match without regard
// to it.
TEST(Settings, StoredValuesAreClampedToTheirRange) {
    TempDir dir;
    WriteBytes(dir.File("s.ini"),
               "[SETUP]\nkeystep=15\nLaw=-3\nRhythm=5\nVolume=x\nTimeEdge=6\nReadDelay=-1\nMinTime=2\n"
               "MouseStep=10\nSubCurr=100000\nSubFontSize=200\nFullScreenWavMargin=150\nShowSub=0\n"
               "GestureOffset=7\nSubFontName=  Noto Serif CJK SC \nReadingSpeed=0\nCheckMaxTime=99999\n"
               "ShotZone=99\nShotOutGap=-2\n");
    const Settings s = LoadSettings(IniFile(dir.File("s.ini")));
    EXPECT_EQ(s.KeyStepPosition, 9);
    EXPECT_EQ(KeyStepCaption(s.KeyStepPosition), "键盘粒度：0.50 秒");
    EXPECT_EQ(s.Law, 0);
    EXPECT_EQ(s.Rhythm, 4);
    // "x" is no integer, so the default is taken, not the nearest end of the range.
    EXPECT_EQ(s.Volume, 2);
    EXPECT_EQ(s.TimeEdge, 5);
    EXPECT_EQ(s.ReadDelay, 0);
    EXPECT_EQ(s.MinTime, 2);
    EXPECT_EQ(s.MouseStep, 9);
    EXPECT_EQ(s.ReadingSpeed, 1) << "a limit of no characters a second would flag every line";
    EXPECT_EQ(s.CheckMaxTime, 6000);
    EXPECT_EQ(s.ShotZoneFrames, 48);
    EXPECT_EQ(s.ShotOutGapFrames, 0);
    EXPECT_TRUE(s.SnapToShots);  // missing: the default
    EXPECT_FALSE(s.AlignToFrames);
    // These are limited where they are used, not here.
    EXPECT_EQ(s.SubCurr, 100000);
    EXPECT_EQ(s.SubFontSize, 200);
    EXPECT_EQ(s.FullScreenWavMargin, 150);
    EXPECT_FALSE(s.ShowSub);
    // A switch is true for any non-zero integer, so 7 needs no clamping.
    EXPECT_TRUE(s.GestureOffset);
    // Blanks around an unquoted value are dropped, those inside it stay.
    EXPECT_EQ(s.SubFontName, "Noto Serif CJK SC");
}

// The font name is six bytes of BIG5, which would read as other characters in GBK. CodePage
// therefore has to be known before the font name is decoded; its own value is ASCII and reads the
// same in both code pages.
TEST(Settings, FontNameIsReadInTheCodePageTheFileNames) {
    TempDir dir;
    WriteBytes(dir.File("big5.ini"), "[Setup]\nCodePage=BIG5\nSubFontName=\xBC\xD0\xB7\xA2\xC5\xE9\n");
    const Settings s = LoadSettings(IniFile(dir.File("big5.ini")));
    EXPECT_EQ(s.CodePage, "BIG5");
    EXPECT_EQ(s.SubFontName, "標楷體");
}

// A value that does not have the form of a language code is replaced by "en" instead of being
// passed on. A hyphen is fine inside the code, as in "en-us", but not at its start, where "-v"
// would look like an option.
TEST(Settings, TheAutoTimingsVoiceIsALanguageCodeOrEnglish) {
    TempDir dir;
    for (const auto& [text, language] :
         std::vector<std::pair<std::string, std::string>>{{"", "en"},
                                                          {"SpeechLanguage=de\n", "de"},
                                                          {"SpeechLanguage=en-us\n", "en-us"},
                                                          {"SpeechLanguage=../../x\n", "en"},
                                                          {"SpeechLanguage=DE;rm\n", "en"},
                                                          {"SpeechLanguage=-v\n", "en"}}) {
        WriteBytes(dir.File("s.ini"), "[Setup]\n" + text);
        // A new IniFile for each row, so nothing read for the row before can answer for this one.
        EXPECT_EQ(LoadSettings(IniFile(dir.File("s.ini"))).SpeechLanguage, language) << text;
    }
}

TEST(Settings, EnvironmentChoosesTheSettingsFolder) {
    const char* old = std::getenv("TARVIK_CONFIG_DIR");
    // A copy is needed: the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string saved = old ? old : "";
    ::setenv("TARVIK_CONFIG_DIR", "/tmp/tarvik cfg", 1);
    // This must not be an ASSERT, which would leave the test before the variable is restored for
    // the tests that follow.
    EXPECT_EQ(SettingsFilePathFromEnvironment(), fs::path("/tmp/tarvik cfg/TarvikTLE.ini"));
    if (old) {
        ::setenv("TARVIK_CONFIG_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TARVIK_CONFIG_DIR");
    }
}

// The file is compared as a whole, so the order of the keys and the absence of others, such as the
// font name, are fixed here too. A key added to the saved ones needs its line in the expected
// text.
TEST(Settings, SaveWritesEverySettingAndReadsBack) {
    TempDir dir;
    IniFile ini(dir.File("TarvikTLE.ini"));
    Settings changed;
    // All numbers lie within their ranges; one outside would be clamped on loading and fail the
    // comparison at the end.
    changed.Rhythm = 0, changed.Volume = 4, changed.ShowSub = false, changed.WavSmooth = false;
    changed.MagnetReduce = false, changed.Law = 1, changed.TimeEdge = 5, changed.ReadDelay = 0,
    changed.MinTime = 5;
    changed.Sing = false, changed.KeyStepPosition = 9, changed.MouseStep = 0, changed.GestureFlat = false;
    changed.GestureOffset = true, changed.UseMagnet = false, changed.WCWP = true, changed.SubCurr = 42;
    changed.PreciseMagnets = false;
    changed.SnapToShots = false, changed.ShotZoneFrames = 8, changed.ShotOutGapFrames = 0,
    changed.AlignToFrames = true;
    changed.ReadingSpeed = 20, changed.ReadingSpeedCjk = 7, changed.CheckMinTime = 100;
    changed.CheckMaxTime = 600, changed.CheckGapFrames = 3;
    ASSERT_TRUE(SaveSettings(ini, changed));
    EXPECT_EQ(ReadBytes(dir.File("TarvikTLE.ini")),
              "[Setup]\nRhythm=0\nVolume=4\nShowSub=0\nWavSmooth=0\nMagnetReduce=0\nLaw=1\nTimeEdge=5\n"
              "ReadDelay=0\nMinTime=5\nSing=0\nKeyStep=9\nMouseStep=0\nGestureFlat=0\nGestureOffset=1\n"
              "UseMagnet=0\nWCWP=1\nPreciseMagnets=0\nSnapToShots=0\nShotZone=8\nShotOutGap=0\n"
              "AlignToFrames=1\nSubCurr=42\nReadingSpeed=20\nReadingSpeedCjk=7\n"
              "CheckMinTime=100\nCheckMaxTime=600\nCheckGapFrames=3\n");
    const Settings back = LoadSettings(ini);
    // An entry of the table points either to a bool member or to an int member, and a null Boolean
    // marks the integer ones.
    for (const SetupKey& key : kSetupKeys) {
        if (key.Boolean) {
            EXPECT_EQ(back.*key.Boolean, changed.*key.Boolean) << key.Key;
        } else {
            EXPECT_EQ(back.*key.Integer, changed.*key.Integer) << key.Key;
        }
    }
}

// Each caption has its own scale. The loop time is (position + 1) x 0.5, so 5 gives 3.0; the key
// step is (position + 1) x 0.05, so 3 gives 0.20; the shortest time is 0.3 + position x 0.1, so 5
// gives 0.8. Some captions have an ASCII colon and others a full-width one, and the comparison is
// exact.
TEST(Settings, SliderCaptions) {
    struct Case {
        std::string (*caption)(int);
        int position;
        const char* expected;
    } cases[] = {
        {LoopTimeCaption, 0, "首尾区间:0.5秒"},     {LoopTimeCaption, 1, "首尾区间:1.0秒"},
        {LoopTimeCaption, 5, "首尾区间:3.0秒"},     {OutDelayCaption, 0, "出点后移:0.0秒"},
        {OutDelayCaption, 3, "出点后移:0.3秒"},     {MinTimeCaption, 5, "最短时轴:0.8秒"},
        {KeyStepCaption, 0, "键盘粒度：0.05 秒"},   {KeyStepCaption, 1, "键盘粒度：0.10 秒"},
        {KeyStepCaption, 3, "键盘粒度：0.20 秒"},   {MouseStepCaption, 0, "滚轮粒度：0.02 秒"},
        {MouseStepCaption, 4, "滚轮粒度：0.10 秒"}, {MouseStepCaption, 9, "滚轮粒度：0.20 秒"},
        {AutoAdjCaption, 0, "吸附范围：±0.1 秒"},   {AutoAdjCaption, 9, "吸附范围：±1.0 秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.caption(c.position), c.expected);
}

TEST(Settings, ChangedOptionsDecideWhatIsRebuilt) {
    const Settings base;
    // Applies one change to a copy of the defaults and returns the code for the step from the
    // defaults to it.
    auto with = [&](auto change) {
        Settings s = base;
        change(s);
        return ChangedOptionsCode(base, s);
    };
    EXPECT_EQ(with([](Settings&) {}), 0);
    EXPECT_EQ(with([](Settings& s) { s.KeyStepPosition = 0; }), 0);
    EXPECT_EQ(with([](Settings& s) { s.ReadDelay = 1; }), 1);
    // The magnets are read again, nothing is rebuilt.
    EXPECT_EQ(with([](Settings& s) { s.PreciseMagnets = false; }), 1);
    // Two changes of the same kind still give 1: the code tells which work is due, not how many
    // options changed.
    EXPECT_EQ(with([](Settings& s) { s.PreciseMagnets = false, s.ReadDelay = 0; }), 1);
    EXPECT_EQ(with([](Settings& s) { s.Rhythm = 0; }), 10);
    EXPECT_EQ(with([](Settings& s) { s.MagnetReduce = false; }), 10);
    // Both kinds at once add up: 10 for the rebuild and 1 for the reading, 11.
    EXPECT_EQ(with([](Settings& s) { s.Volume = 0, s.WavSmooth = false, s.ReadDelay = 0; }), 11);
}

TEST(Settings, WorkTotalsAreStoredAsTheyStand) {
    TempDir dir;
    WriteBytes(dir.File("s.ini"), "[count]\nkeyboard=-12\nClick=abc\nWheel=7\n");
    IniFile ini(dir.File("s.ini"));
    // The sign of -12 is dropped; text that is no number and missing keys count as 0.
    EXPECT_EQ(ReadWorkTotals(ini), (WorkTotals{12, 0, 7, 0, 0}));
    // Five thousand million does not fit 32 bits, so the totals cannot go through the plain
    // integer reading, which falls back to its default there.
    const WorkTotals totals{5'000'000'000LL, 1, 2, 3, 4};
    ASSERT_TRUE(StoreWorkTotals(ini, totals));
    EXPECT_EQ(ReadWorkTotals(ini), totals);
}

// An installed font of the wanted name wins even as the last in the list. Otherwise another Kai
// font stands in, and with none installed the wanted name is returned unchanged.
TEST(Settings, CaptionFontChoice) {
    const std::vector<std::string> fonts = {"DejaVu Sans", "楷体_GB2312", "AR PL UKai CN", "楷体"};
    EXPECT_EQ(ChooseSubFontName("楷体", fonts), "楷体");
    EXPECT_EQ(ChooseSubFontName("华文楷体", fonts), "楷体_GB2312");
    EXPECT_EQ(ChooseSubFontName("楷体", {"DejaVu Sans", "AR PL UKai CN"}), "AR PL UKai CN");
    EXPECT_EQ(ChooseSubFontName("楷体", {"DejaVu Sans"}), "楷体");
}

TEST(Settings, WhereTheSettingsFileLives) {
    TempDir dir;
    const fs::path portableExe = dir.Path() / "portable";
    const fs::path plainExe = dir.Path() / "plain";
    fs::create_directories(portableExe);
    fs::create_directories(plainExe);
    // An empty file is enough: its presence beside the program makes the folder portable, whatever
    // it holds.
    WriteBytes(portableExe / "TarvikTLE.ini", "");
    struct Case {
        // The places are the program's folder, the configured folder, the XDG folder and the home
        // folder. The configured one wins even over a portable file; a relative XDG path is
        // ignored; the program's folder is the last resort.
        SettingsPlaces places;
        fs::path expected;
    } cases[] = {
        {{plainExe, "/cfg dir", "/xdg", "/home/u"}, "/cfg dir/TarvikTLE.ini"},
        {{portableExe, "/cfg", "/xdg", "/home/u"}, "/cfg/TarvikTLE.ini"},
        {{portableExe, "", "/xdg", "/home/u"}, portableExe / "TarvikTLE.ini"},
        {{plainExe, "", "/xdg", "/home/u"}, "/xdg/tarvik/TarvikTLE.ini"},
        {{plainExe, "", "relative", "/home/u"}, "/home/u/.config/tarvik/TarvikTLE.ini"},
        {{plainExe, "", "", "/home/u"}, "/home/u/.config/tarvik/TarvikTLE.ini"},
        {{plainExe, "", "", ""}, plainExe / "TarvikTLE.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsFilePath(c.places), c.expected) << c.expected;
}

}  // namespace
}  // namespace tle
