/*
 * Moves the settings and the work totals between memory and the ini file, and turns slider
 * positions into captions. Loading and saving both walk kSetupKeys, whose member pointers tell
 * which field of Settings a key belongs to, so a new saved key needs only a table row.
 * LoadSettings takes the saved keys and leaves the others to ReadHandEditedKeys, which can also
 * run alone on settings already in use.
 */
#include "files/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "files/ini_file.h"

namespace tle {
namespace {

// The decimal value of HUNDREDTHS, padded with zeros or cut to WIDTH characters: 3 → "0.5", "1.0".
std::string Decimal(int hundredths, size_t width) {
    // The fraction keeps its leading zero: 105 must give "1.05", not "1.5".
    std::string frac = std::to_string(hundredths % 100);
    if (frac.size() < 2) frac.insert(0, 2 - frac.size(), '0');
    std::string text = std::to_string(hundredths / 100) + "." + frac;
    if (text.size() < width) text.append(width - text.size(), '0');
    // The cut drops digits without rounding: 55 at width 3 gives "0.5".
    return text.substr(0, width);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    // Folds ASCII letters only, so the bytes of multi-byte UTF-8 characters compare unchanged.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

Settings LoadSettings(const IniFile& ini) {
    Settings settings;
    for (const SetupKey& key : kSetupKeys) {
        if (!key.Saved) continue;
        if (key.Boolean) {
            settings.*key.Boolean = ini.ReadBool(kSetupSection, key.Key, key.Default != 0);
            continue;
        }
        int value = ini.ReadInteger(kSetupSection, key.Key, key.Default);
        // SubCurr stays unclamped: its Min and Max are both 0, so clamping would wipe the stored
        // position. A Rhythm of 9 becomes 4.
        if (key.Clamped) value = std::clamp(value, key.Min, key.Max);
        settings.*key.Integer = value;
    }
    ReadHandEditedKeys(ini, settings);
    return settings;
}

bool IsLanguageCode(const std::string& code) {
    // Capitals and digits are refused too, so "en-US" fails and the caller falls back to "en".
    return !code.empty() && code.size() <= 16 && code.front() != '-' &&
           code.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
}

void ReadHandEditedKeys(const IniFile& ini, Settings& settings) {
    for (const SetupKey& key : kSetupKeys) {
        if (!key.Saved && key.Integer)
            settings.*key.Integer = ini.ReadInteger(kSetupSection, key.Key, key.Default);
    }
    // The code page must be settled, fallback included, before the font name is read with it
    // below.
    settings.CodePage = ini.ReadString(kSetupSection, "CodePage", Settings{}.CodePage);
    if (settings.CodePage.empty()) settings.CodePage = Settings{}.CodePage;
    settings.SpeechLanguage = ini.ReadString(kSetupSection, "SpeechLanguage", Settings{}.SpeechLanguage);
    if (!IsLanguageCode(settings.SpeechLanguage)) settings.SpeechLanguage = Settings{}.SpeechLanguage;
    // The font name is text in the file's code page, which the file itself may name.
    const IniFile inPage(ini.Path(), settings.CodePage);
    settings.SubFontName = inPage.ReadString(kSetupSection, "SubFontName", Settings{}.SubFontName);
    if (settings.SubFontName.empty()) settings.SubFontName = Settings{}.SubFontName;
}

bool SaveSettings(IniFile& ini, const Settings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const SetupKey& key : kSetupKeys) {
        if (!key.Saved) continue;
        // Boolean is tested first because the Integer pointer of such a key is null.
        const int value = key.Boolean ? (settings.*key.Boolean ? 1 : 0) : settings.*key.Integer;
        values.emplace_back(std::string(key.Key), std::to_string(value));
    }
    return ini.WriteStrings(kSetupSection, values);
}

int ChangedOptionsCode(const Settings& before, const Settings& after) {
    // The whole || expression is the condition of ?:. The units and tens digits report
    // independently, so a new ReadDelay together with a new Volume gives 11.
    int code = before.ReadDelay != after.ReadDelay || before.PreciseMagnets != after.PreciseMagnets ? 1 : 0;
    if (before.Rhythm != after.Rhythm || before.Volume != after.Volume ||
        before.WavSmooth != after.WavSmooth || before.MagnetReduce != after.MagnetReduce)
        code += 10;
    return code;
}

WorkTotals ReadWorkTotals(const IniFile& ini) {
    WorkTotals totals{};
    for (size_t i = 0; i < kCountKeys.size(); ++i) {
        const std::string text = ini.ReadString("Count", kCountKeys[i], "0");
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that is no digit, so the end is checked as well:
        // "12x" counts as 0, not 12. A number too large for int64_t also gives 0.
        if (error != std::errc() || end != text.data() + text.size()) value = 0;
        // INT64_MIN has no positive counterpart in 64 bits, so llabs must not see it.
        totals[i] = value == INT64_MIN ? 0 : std::llabs(value);
    }
    return totals;
}

bool StoreWorkTotals(IniFile& ini, const WorkTotals& totals) {
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t i = 0; i < kCountKeys.size(); ++i)
        values.emplace_back(std::string(kCountKeys[i]), std::to_string(totals[i]));
    return ini.WriteStrings("Count", values);
}

std::string LoopTimeCaption(int position) {
    // Half-second steps from 0.5: position 2 gives 150 hundredths, "1.5".
    return "首尾区间:" + Decimal((position + 1) * 50, 3) + "秒";
}
std::string OutDelayCaption(int position) {
    return "出点后移:" + Decimal(position * 10, 3) + "秒";
}
std::string MinTimeCaption(int position) {
    // Tenths on top of a floor of 0.3: position 5 gives 80 hundredths, "0.8".
    return "最短时轴:" + Decimal(position * 10 + 30, 3) + "秒";
}
std::string KeyStepCaption(int position) {
    // Width 4 keeps both decimals, which steps of 0.05 need: position 3 gives "0.20".
    return "键盘粒度：" + Decimal((position + 1) * 5, 4) + " 秒";
}
std::string MouseStepCaption(int position) {
    return "滚轮粒度：" + Decimal((position + 1) * 2, 4) + " 秒";
}
std::string AutoAdjCaption(int position) {
    return "吸附范围：±" + Decimal(position * 10 + 10, 3) + " 秒";
}

std::string ChooseSubFontName(const std::string& wanted, const std::vector<std::string>& installed) {
    if (std::find(installed.begin(), installed.end(), wanted) != installed.end()) return wanted;
    // Each preference gets its own pass over the list, so a "楷体" name near the end still beats a
    // "Kai" name near the start.
    for (const auto& name : installed)
        if (name.starts_with("楷体")) return name;
    for (const auto& name : installed)
        if (ContainsNoCase(name, "kai")) return name;
    return wanted;
}

}  // namespace tle
