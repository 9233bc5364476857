#include "document/subtitle_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "document/text_file.h"
#include "document/time_codes.h"

namespace tle {
namespace {

constexpr const char* kIndent = "　　";
constexpr int64_t kRetellAfterMs = 60'000;

void AppendSrt(const std::vector<TSub>& subs, std::vector<std::string>& out) {
    for (size_t i = 0; i < subs.size(); ++i) {
        out.push_back(std::to_string(i + 1));
        out.push_back(IntToTimeStr(subs[i].TimeIn) + " --> " + IntToTimeStr(subs[i].TimeOut));
        const std::string& text = subs[i].Dialogue;
        size_t from = 0;
        for (size_t brk; (brk = text.find("\\N", from)) != std::string::npos; from = brk + 2) {
            out.push_back(text.substr(from, brk - from));
        }
        out.push_back(text.substr(from));
        out.emplace_back();
    }
}

Centis RoundHalfEven(double x) {
    return static_cast<Centis>(std::nearbyint(x));
}

// Carries subtitle S (loaded as A) back to its lines of LayerLines: one line takes the times as they
// are; several keep their places relative to each other and stretch with the subtitle.
void CarryBack(Document& doc, const TSub& s, const TSub& a) {
    const auto last = static_cast<int32_t>(doc.LayerLines.size()) - 1;
    const int32_t first = std::max(a.IndexBegin, 0);
    const int32_t end = std::min(a.IndexEnd, last);
    if (a.IndexBegin == a.IndexEnd) {
        if (first > last) return;
        TOriginal& line = doc.LayerLines[static_cast<size_t>(first)];
        line.TimeIn = s.TimeIn;
        line.TimeOut = s.TimeOut;
        line.Original = EditedLayerLine(line, doc.EditedLayer);
        return;
    }
    const Centis loadedSpan = a.TimeOut - a.TimeIn;
    // The factor is the exact quotient held as a single-precision float; the products are exact.
    const float f =
        loadedSpan == 0
            ? 1.0f
            : static_cast<float>(static_cast<double>(s.TimeOut - s.TimeIn) / static_cast<double>(loadedSpan));
    for (int32_t l = first; l <= end; ++l) {
        TOriginal& line = doc.LayerLines[static_cast<size_t>(l)];
        if (loadedSpan == 0) {
            // Every line sat on the one point the subtitle was; they all take its new span.
            line.TimeIn = s.TimeIn;
            line.TimeOut = s.TimeOut;
        } else {
            const Centis in = RoundHalfEven(static_cast<double>(line.TimeIn - a.TimeIn) * f) + s.TimeIn;
            line.TimeOut = in + RoundHalfEven(static_cast<double>(line.TimeOut - line.TimeIn) * f);
            line.TimeIn = in;
        }
        line.Original = EditedLayerLine(line, doc.EditedLayer);
    }
}

void AppendAss(Document& doc, std::vector<std::string>& out) {
    const size_t n = std::min(doc.Subs.size(), doc.SubsAsLoaded.size());
    for (size_t i = 0; i < n; ++i) {
        TSub& s = doc.Subs[i];
        TSub& a = doc.SubsAsLoaded[i];
        CarryBack(doc, s, a);
        a.TimeIn = s.TimeIn;
        a.TimeOut = s.TimeOut;
        s.Changed = false;
    }
    out.reserve(doc.FileLines.size() + doc.LinesAfterDialogue.size());
    for (const TOriginal& line : doc.FileLines) {
        if (line.Layer != doc.EditedLayer) out.push_back(line.Original);
    }
    // The reader puts the later of two lines with the same in-point first; writing each such run in
    // reverse keeps the lines in their file order, so the next load and save give the same file.
    const std::vector<TOriginal>& layer = doc.LayerLines;
    for (size_t i = 0; i < layer.size();) {
        size_t j = i + 1;
        while (j < layer.size() && layer[j].TimeIn == layer[i].TimeIn)
            ++j;
        for (size_t k = j; k > i; --k)
            out.push_back(layer[k - 1].Original);
        i = j;
    }
    for (const std::string& line : doc.LinesAfterDialogue)
        out.push_back(line);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Keeps the file as it was opened beside it as FILE.bak.
std::optional<std::string> KeepBackup(const std::string& file) {
    std::string bytes;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return kIndent + file + " 无法读取，未能保留备份，字幕文件未能保存。";
    char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return kIndent + file + " 无法读取，未能保留备份，字幕文件未能保存。";
    const std::string bak = file + ".bak";
    if (auto error = ReplaceFileAtomically(bak, bak + ".tmp", bytes)) {
        return kIndent + bak + " 无法写入（" + *error + "），未能保留备份，字幕文件未能保存。";
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> AssHeader(int playResX, int playResY) {
    return {
        "[Script Info]",
        ";Creater:《塔维克时间轴》",
        ";Made by Tarvik TLE 塔维克时间轴",
        "Title:",
        "Original Script:",
        "Timing:",
        "Synch Point:0",
        "ScriptType:v4.00+",
        "Collisions:Normal",
        "PlayResX:" + std::to_string(playResX),
        "PlayResY:" + std::to_string(playResY),
        "Timer:100.0000",
        "",
        "[V4+ Styles]",
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
        "Italic, "
        "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
        "MarginL, "
        "MarginR, MarginV, Encoding",
        "Style: "
        "Logo,楷体,32,&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,4,0,1,440,40,80,"
        "1",
        "Style: "
        "Default,黑体,24,&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,3,0,2,0,0,50,"
        "134",
        "",
        "[Events]",
        "Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text",
    };
}

std::string EditedLayerLine(const TOriginal& line, int editedLayer) {
    return "Dialogue: " + std::to_string(editedLayer % 10) + "," + IntToTimeAssStr(line.TimeIn) + "," +
           IntToTimeAssStr(line.TimeOut) + "," + line.DoNotCare + line.Dialogue;
}

bool IsEditedLayerLine(const TOriginal& line, int editedLayer) {
    std::string_view rest = line.Original;
    const auto take = [&rest](std::string_view piece) {
        if (rest.substr(0, piece.size()) != piece) return false;
        rest.remove_prefix(piece.size());
        return true;
    };
    return take("Dialogue: ") && take(std::to_string(editedLayer % 10)) && take(",") &&
           take(IntToTimeAssStr(line.TimeIn)) && take(",") && take(IntToTimeAssStr(line.TimeOut)) &&
           take(",") && take(line.DoNotCare) && rest == line.Dialogue;
}

std::vector<std::string> BuildSubtitleLines(Document& doc) {
    std::vector<std::string> out;
    if (doc.SubFormat == kSrt) {
        AppendSrt(doc.Subs, out);
    } else {
        AppendAss(doc, out);
    }
    return out;
}

std::string WriteCodePage(const Document& doc) {
    return doc.SubFileEncoding == TextEncoding::kUtf8 ? "UTF-8" : doc.CodePage;
}

std::optional<std::string> WriteSubtitleFile(const std::vector<std::string>& lines, bool utf8Bom,
                                             const std::string& codePage, const std::string& workFile,
                                             const std::string& target) {
    size_t badLine = 0;
    auto bytes = EncodeTextLines(lines, utf8Bom, codePage, &badLine);
    if (!bytes) {
        return kIndent + target + " 未能保存：第" + std::to_string(badLine + 1) + "行含有代码页“" + codePage +
               "”无法表示的字符。\r\r" + kIndent + "文件保持原样；请改动这一行，或在设置中更换代码页。";
    }
    if (auto error = ReplaceFileAtomically(target, workFile, *bytes)) {
        return kIndent + target + " 无法写入（" + *error + "），字幕文件保持原样。";
    }
    return std::nullopt;
}

SubtitleWriter::SubtitleWriter(Document& doc, UserDialogs& dialogs, const Clock& clock)
    : m_doc(doc), m_dialogs(dialogs), m_clock(clock) {}

bool SubtitleWriter::SubtitleSave() {
    return Save(false);
}

void SubtitleWriter::Timer4SaveFileTimer() {
    if (m_doc.SubsDirty) Save(true);
}

bool SubtitleWriter::Save(bool quiet) {
    bool written = false;
    std::optional<std::string> error;
    const bool known = m_doc.SubFormat == kSrt || m_doc.SubFormat == kSsa || m_doc.SubFormat == kAss;
    if (known && !m_doc.SubFileName.empty()) {
        const std::vector<std::string> lines = BuildSubtitleLines(m_doc);
        if (m_doc.BackupPending && Exists(m_doc.SubFileName)) error = KeepBackup(m_doc.SubFileName);
        if (!error) {
            m_doc.BackupPending = false;
            error = WriteSubtitleFile(lines, m_doc.SubFileUtf8, WriteCodePage(m_doc), m_doc.TmpFileName,
                                      m_doc.SubFileName);
        }
        written = !error;
    }
    if (error) {
        const int64_t now = m_clock.NowMs();
        if (!quiet || !m_lastToldMs || now - *m_lastToldMs >= kRetellAfterMs) {
            m_dialogs.ShowError(*error);
            m_lastToldMs = now;
        }
    } else {
        m_lastToldMs.reset();
        if (written) m_doc.SubsDirty = false;
    }
    if (m_afterSave) m_afterSave();
    return written;
}

}  // namespace tle
