#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tle {

class IniFile;

// The user's settings (section "Setup" of the settings file), as the editor holds them. Integers
// are slider positions and list indexes; their meaning belongs to the parts that use them.
struct Settings {
    int Rhythm = 2;
    int Volume = 2;
    bool ShowSub = true;
    bool WavSmooth = true;
    bool MagnetReduce = true;
    int Law = 4;
    int TimeEdge = 2;
    int ReadDelay = 3;
    int MinTime = 0;
    bool Sing = true;
    int KeyStepPosition = 3;  // TrackBarKeyStep; the step it gives, in points, is TimingSettings::KeyStep()
    int MouseStep = 4;
    bool GestureFlat = true;
    bool GestureOffset = false;
    bool WCWP = false;
    bool UseMagnet = true;
    bool PreciseMagnets = true;  // magnets moved onto the speech boundaries heard in the sound
    bool SnapToShots = true;     // "吸附镜头切换": points near a shot change snap to it
    int ShotZoneFrames = 12;     // how near, in frames
    int ShotOutGapFrames = 2;    // frames an out-point keeps before a shot change
    bool AlignToFrames = false;  // "对齐到帧": every point lands on a frame
    int SubCurr = 0;
    // The quality check: reading speed in characters per second (Latin, CJK), the shortest and
    // longest line in centiseconds, and the empty frames between neighbours.
    int ReadingSpeed = 17;
    int ReadingSpeedCjk = 9;
    int CheckMinTime = 83;
    int CheckMaxTime = 700;
    int CheckGapFrames = 2;
    // Read only: the user edits them in the file.
    std::string SubFontName = "楷体";
    int SubFontSize = 24;
    int FullScreenWavMargin = 12;
    std::string CodePage = "GBK";
    // The auto-timing's voice for lines without Chinese characters: an espeak-ng language code set by
    // hand in [Setup] (SpeechLanguage=de); English when absent or not a language code.
    std::string SpeechLanguage = "en";
};

// One integer or Boolean key of section "Setup". Clamped keys are limited to Min..Max when read;
// Saved keys are written back by SaveSettings.
struct SetupKey {
    std::string_view Key;
    int Settings::*Integer = nullptr;  // exactly one of Integer and Boolean is set
    bool Settings::*Boolean = nullptr;
    int Default = 0;
    int Min = 0;
    int Max = 0;
    bool Clamped = false;
    bool Saved = false;
};

// In the order SaveSettings writes them, then the keys that are only read.
inline constexpr std::array<SetupKey, 29> kSetupKeys = {{
    {"Rhythm", &Settings::Rhythm, nullptr, 2, 0, 4, true, true},
    {"Volume", &Settings::Volume, nullptr, 2, 0, 4, true, true},
    {"ShowSub", nullptr, &Settings::ShowSub, 1, 0, 1, false, true},
    {"WavSmooth", nullptr, &Settings::WavSmooth, 1, 0, 1, false, true},
    {"MagnetReduce", nullptr, &Settings::MagnetReduce, 1, 0, 1, false, true},
    {"Law", &Settings::Law, nullptr, 4, 0, 4, true, true},
    {"TimeEdge", &Settings::TimeEdge, nullptr, 2, 0, 5, true, true},
    {"ReadDelay", &Settings::ReadDelay, nullptr, 3, 0, 5, true, true},
    {"MinTime", &Settings::MinTime, nullptr, 0, 0, 5, true, true},
    {"Sing", nullptr, &Settings::Sing, 1, 0, 1, false, true},
    {"KeyStep", &Settings::KeyStepPosition, nullptr, 3, 0, 9, true, true},
    {"MouseStep", &Settings::MouseStep, nullptr, 4, 0, 9, true, true},
    {"GestureFlat", nullptr, &Settings::GestureFlat, 1, 0, 1, false, true},
    {"GestureOffset", nullptr, &Settings::GestureOffset, 0, 0, 1, false, true},
    {"UseMagnet", nullptr, &Settings::UseMagnet, 1, 0, 1, false, true},
    {"WCWP", nullptr, &Settings::WCWP, 0, 0, 1, false, true},
    {"PreciseMagnets", nullptr, &Settings::PreciseMagnets, 1, 0, 1, false, true},
    {"SnapToShots", nullptr, &Settings::SnapToShots, 1, 0, 1, false, true},
    {"ShotZone", &Settings::ShotZoneFrames, nullptr, 12, 0, 48, true, true},
    {"ShotOutGap", &Settings::ShotOutGapFrames, nullptr, 2, 0, 12, true, true},
    {"AlignToFrames", nullptr, &Settings::AlignToFrames, 0, 0, 1, false, true},
    {"SubCurr", &Settings::SubCurr, nullptr, 0, 0, 0, false, true},
    {"ReadingSpeed", &Settings::ReadingSpeed, nullptr, 17, 1, 99, true, true},
    {"ReadingSpeedCjk", &Settings::ReadingSpeedCjk, nullptr, 9, 1, 99, true, true},
    {"CheckMinTime", &Settings::CheckMinTime, nullptr, 83, 10, 1000, true, true},
    {"CheckMaxTime", &Settings::CheckMaxTime, nullptr, 700, 100, 6000, true, true},
    {"CheckGapFrames", &Settings::CheckGapFrames, nullptr, 2, 0, 12, true, true},
    {"SubFontSize", &Settings::SubFontSize, nullptr, 24, 0, 0, false, false},
    {"FullScreenWavMargin", &Settings::FullScreenWavMargin, nullptr, 12, 0, 0, false, false},
}};

inline constexpr std::string_view kSetupSection = "Setup";

// Every key of section "Setup", integers clamped to their range; a missing file gives the defaults.
// The font name is read in the code page the file names under CodePage (default GBK).
Settings LoadSettings(const IniFile& ini);
// The keys the user edits in the file by hand, which the program never writes: the caption font's
// size and name, the wave panel's margin in full screen and the legacy code page.
void ReadHandEditedKeys(const IniFile& ini, Settings& settings);
// A language code as espeak-ng names its voices ("en", "en-us", "cmn"): lower-case letters and dashes.
bool IsLanguageCode(const std::string& code);
// Writes the Saved keys in table order in one replacement of the file. False when the file could
// not be written (ini.LastError() holds the message); the values stay in SETTINGS.
bool SaveSettings(IniFile& ini, const Settings& settings);

// The rule of the settings window's close: 1 when the out-point delay or the precise snapping
// changed (the magnets are read again), plus 10 when the rhythm, the volume, the smoothing or the
// magnet thinning changed (the analysis is rebuilt).
int ChangedOptionsCode(const Settings& before, const Settings& after);

// The work statistics in section "Count": lifetime totals, in this order.
inline constexpr std::array<std::string_view, 5> kCountKeys = {"Keyboard", "Click", "Wheel", "Drag",
                                                               "Magnet"};
using WorkTotals = std::array<int64_t, 5>;
// Absolute values; missing or garbage values read as 0.
WorkTotals ReadWorkTotals(const IniFile& ini);
bool StoreWorkTotals(IniFile& ini, const WorkTotals& totals);

// The slider captions by position.
std::string LoopTimeCaption(int position);   // "首尾区间:1.5秒"
std::string OutDelayCaption(int position);   // "出点后移:0.3秒"
std::string MinTimeCaption(int position);    // "最短时轴:0.3秒"
std::string KeyStepCaption(int position);    // "键盘粒度：0.20 秒"
std::string MouseStepCaption(int position);  // "滚轮粒度：0.10 秒"
std::string AutoAdjCaption(int position);    // "吸附范围：±0.5 秒"

// The caption font: WANTED when installed; else the first installed font whose name begins with
// "楷体"; else the first Kai family (a name containing "Kai", as the Linux CJK fonts are named);
// else WANTED as it stands.
std::string ChooseSubFontName(const std::string& wanted, const std::vector<std::string>& installed);

}  // namespace tle
