#include "document/subtitle_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "document/exclusive_write.h"
#include "document/srt_cues.h"
#include "document/text_file.h"
#include "document/text_utils.h"
#include "document/time_codes.h"
#include "files/atomic_file.h"
#include "files/file_stamp.h"

namespace tle {
namespace {

constexpr const char* kIndent = "　　";
constexpr int64_t kRetellAfterMs = 60'000;

void AppendLine(std::string& out, std::string_view line) {
    out.append(line).append("\r\n");
}

// Calls EACH with every line of SUBS as an SRT file, without line ends.
template <typename Each>
void ForEachSrtLine(const std::vector<TSub>& subs, Each& each) {
    for (size_t i = 0; i < subs.size(); ++i) {
        each(std::to_string(i + 1));
        each(IntToTimeStr(subs[i].TimeIn) + " --> " + IntToTimeStr(subs[i].TimeOut));
        for (const std::string& line : SrtTextLines(subs[i].Dialogue, static_cast<int>(i) + 1))
            each(line);
        each(std::string_view());
    }
}

Centis RoundHalfEven(double x) {
    return static_cast<Centis>(std::nearbyint(x));
}

// A line already in the layer's line form keeps its text (a piece of the file as read).
void RebuildLine(TOriginal& line, int editedLayer) {
    if (!IsEditedLayerLine(line, editedLayer)) line.Original = EditedLayerLine(line, editedLayer);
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
        RebuildLine(line, doc.EditedLayer);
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
        RebuildLine(line, doc.EditedLayer);
    }
}

// The edited layer's lines as they stand; of a run of equal in-points, the line earlier in the file
// first, so that the next load (which puts the later first) and save give the same file.
template <typename Each>
void ForEachLayerLine(const std::vector<TOriginal>& layer, Each& each) {
    std::vector<const TOriginal*> run;
    for (size_t i = 0; i < layer.size();) {
        size_t j = i + 1;
        while (j < layer.size() && layer[j].TimeIn == layer[i].TimeIn)
            ++j;
        run.clear();
        for (size_t k = i; k < j; ++k)
            run.push_back(&layer[k]);
        std::stable_sort(run.begin(), run.end(), [](auto* a, auto* b) { return a->index < b->index; });
        for (const TOriginal* line : run)
            each(line->Original.View());
        i = j;
    }
}

// Calls EACH with every line of the text SubtitleSave writes, in order, without line ends.
template <typename Each>
void ForEachLine(const Document& doc, Each&& each) {
    if (doc.SubFormat == kSrt) {
        ForEachSrtLine(doc.Subs, each);
        return;
    }
    for (const TOriginal& line : doc.FileLines) {
        if (line.Layer != doc.EditedLayer) each(line.Original.View());
    }
    ForEachLayerLine(doc.LayerLines, each);
    for (const std::string& line : doc.LinesAfterDialogue)
        each(line);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The bytes to put before the text when ENCODING writes the text's own bytes, or nothing when the
// whole text is needed first: a conversion, or text the encoding must refuse. Matches EncodeText.
std::optional<std::string_view> StreamedMark(const Document& doc, TextEncoding encoding) {
    bool first = true, startsWithMark = false, nonAscii = false, nul = false, valid = true;
    ForEachLine(doc, [&](std::string_view line) {
        if (first) startsWithMark = line.starts_with(kUtf8Mark);
        first = false;
        nul = nul || line.find('\0') != std::string_view::npos;
        if (std::none_of(line.begin(), line.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return;
        nonAscii = true;
        valid = valid && IsValidUtf8(line);
    });
    switch (encoding) {
        case TextEncoding::kUtf8Bom:
            return valid ? std::optional(kUtf8Mark) : std::nullopt;
        case TextEncoding::kUtf8:
            if (!valid) return std::nullopt;
            return startsWithMark || (!nonAscii && nul) ? kUtf8Mark : std::string_view();
        case TextEncoding::kLegacy:
            return !nonAscii && !nul ? std::optional(std::string_view()) : std::nullopt;
        default:
            return std::nullopt;
    }
}

size_t TextSize(const Document& doc) {
    size_t size = 3;  // room for a byte-order mark
    if (doc.SubFormat == kSrt) {
        for (const TSub& s : doc.Subs)
            size += s.Dialogue.size() + 64;
        return size;
    }
    for (const TOriginal& l : doc.FileLines)
        size += l.Layer != doc.EditedLayer ? l.Original.size() + 2 : 0;
    for (const TOriginal& l : doc.LayerLines)
        size += l.Original.size() + 2;
    for (const std::string& l : doc.LinesAfterDialogue)
        size += l.size() + 2;
    return size;
}

std::string SaveFailed(const std::string& target, const std::string& reason) {
    return kIndent + target + " 无法写入（" + reason + "），字幕文件保持原样。";
}

// Keeps the file as it was opened (its bytes as read then, else the file as it is) as FILE.bak.
std::optional<std::string> KeepBackup(const std::string& file, const std::optional<SharedText>& opened) {
    const std::string bak = SideFileName(file, ".bak");
    const auto error = opened ? ReplaceFileAtomically(bak, opened->View()) : CopyFileAtomically(file, bak);
    if (error) return kIndent + bak + " 无法写入（" + *error + "），未能保留备份，字幕文件未能保存。";
    return std::nullopt;
}

// Keeps the file as it was read (else as it is) as FILE.orig, or FILE.orig.2, .3 ... when that
// exists: never replaced.
std::optional<std::string> KeepOriginal(const std::string& file, const std::optional<SharedText>& read) {
    for (int n = 1; n < 1000; ++n) {
        const std::string orig = SideFileName(file, n == 1 ? ".orig" : ".orig." + std::to_string(n));
        bool existed = false;
        const auto error =
            read ? CreateFileAtomically(orig, read->View(), existed) : CopyToNewFile(file, orig, existed);
        if (error) return kIndent + orig + " 无法写入（" + *error + "），未能保留原文件，字幕文件未能保存。";
        if (!existed) return std::nullopt;
    }
    return kIndent + file + " 的原文件副本太多，未能保留原文件，字幕文件未能保存。";
}

// A stamp that knows only the bytes: the next look compares the file's content with them.
FileStamp StampOfBytes(std::string_view bytes) {
    FileStamp stamp;
    stamp.Known = true;
    stamp.Size = static_cast<int64_t>(bytes.size());
    stamp.Hash = HashOf(bytes);
    return stamp;
}

// Writes BYTES as the new file NAME, never over a file of that name; the message when it is not
// written, ending with what that leaves (LEFT).
std::optional<std::string> KeepVersion(const std::string& name, std::string_view bytes,
                                       const std::string& left) {
    bool existed = false;
    if (auto failed = CreateFileAtomically(name, bytes, existed))
        return kIndent + name + " 无法写入（" + *failed + "），" + left;
    if (existed) return TargetExistsMessage(name);
    return std::nullopt;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// One style as drawn for the default window, with the fields the picture's size scales.
struct DrawnStyle {
    const char* head;  // "Style: " up to the font size
    int fontSize;
    const char* colours;  // the colours and flags up to the outline
    int outline;
    const char* shadowAlignment;
    int marginL, marginR, marginV;
    const char* encoding;
};

constexpr DrawnStyle kDrawnStyles[] = {
    {"Style: Logo,楷体,", 32, ",&H00000060,&HF0000000,&H00FFFFFF,&H002F2F2F,-1,0,0,0,100,100,0,0.00,1,", 4,
     ",0,1,", 440, 40, 80, ",1"},
    {"Style: Default,黑体,", 24, ",&H00F0F0F0,&HF0000000,&H00101010,&HF0000000,-1,0,0,0,100,100,0,0.00,1,", 3,
     ",0,2,", 0, 0, 50, ",134"},
};

// Rounded to the nearest, halves to the even neighbour.
int Scaled(int value, int size, int drawn) {
    return static_cast<int>(std::nearbyint(static_cast<double>(value) * size / drawn));
}

std::string StyleLine(const DrawnStyle& d, int width, int height) {
    const auto h = [height](int v) { return std::to_string(Scaled(v, height, kAssDrawnHeight)); };
    const auto w = [width](int v) { return std::to_string(Scaled(v, width, kAssDrawnWidth)); };
    const int font = std::max(Scaled(d.fontSize, height, kAssDrawnHeight), 1);
    return d.head + std::to_string(font) + d.colours + h(d.outline) + d.shadowAlignment + w(d.marginL) + "," +
           w(d.marginR) + "," + h(d.marginV) + d.encoding;
}

}  // namespace

std::vector<std::string> AssHeader(int playResX, int playResY) {
    if (playResX < 1 || playResY < 1) {
        playResX = kAssDrawnWidth;
        playResY = kAssDrawnHeight;
    }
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
        StyleLine(kDrawnStyles[0], playResX, playResY),
        StyleLine(kDrawnStyles[1], playResX, playResY),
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

void CarryTimingBack(Document& doc) {
    if (doc.SubFormat == kSrt) return;
    const size_t n = std::min(doc.Subs.size(), doc.SubsAsLoaded.size());
    for (size_t i = 0; i < n; ++i) {
        TSub& s = doc.Subs[i];
        TSub& a = doc.SubsAsLoaded[i];
        CarryBack(doc, s, a);
        a.TimeIn = s.TimeIn;
        a.TimeOut = s.TimeOut;
        s.Changed = false;
    }
}

std::string SubtitleText(const Document& doc) {
    std::string out;
    out.reserve(TextSize(doc));
    ForEachLine(doc, [&out](std::string_view line) { AppendLine(out, line); });
    return out;
}

TextEncoding WriteEncoding(const Document& doc) {
    if (doc.SubFileUtf8) return TextEncoding::kUtf8Bom;
    if (doc.SubFileEncoding == TextEncoding::kUtf8Bom) return TextEncoding::kLegacy;
    return doc.SubFileEncoding;
}

std::optional<std::string> EncodeSubtitleFile(std::string text, TextEncoding encoding,
                                              const std::string& codePage, const std::string& target,
                                              std::string& error) {
    if (encoding == TextEncoding::kLegacy && !IsPlainAscii(text)) {
        if (auto problem = CodePageProblem(codePage)) {
            error = kIndent + target + " 未能保存：" + *problem + "。\r\r" + kIndent +
                    "文件保持原样；请在设置文件的 [Setup] 一节用 CodePage= 改为 GBK、BIG5 之类的代码页。";
            return std::nullopt;
        }
    }
    size_t bad = 0;
    auto bytes = EncodeText(std::move(text), encoding, codePage, &bad);
    if (!bytes) {
        error = kIndent + target + " 未能保存：第" + std::to_string(bad + 1) + "行含有代码页“" + codePage +
                "”无法表示的字符。\r\r" + kIndent + "文件保持原样；请改动这一行，或在设置中更换代码页。";
    }
    return bytes;
}

std::optional<std::string> WriteSubtitleFile(std::string text, TextEncoding encoding,
                                             const std::string& codePage, const std::string& target) {
    std::string error;
    const auto bytes = EncodeSubtitleFile(std::move(text), encoding, codePage, target, error);
    if (!bytes) return error;
    FileWriteLock lock;
    if (auto busy = LockForWriting(target, lock)) return SaveFailed(target, *busy);
    if (auto failed = ReplaceFileAtomically(target, *bytes)) return SaveFailed(target, *failed);
    return std::nullopt;
}

std::optional<std::string> CreateSubtitleFile(const std::vector<std::string>& lines, TextEncoding encoding,
                                              const std::string& codePage, const std::string& target) {
    std::string text;
    for (const std::string& line : lines)
        AppendLine(text, line);
    std::string error;
    const auto bytes = EncodeSubtitleFile(std::move(text), encoding, codePage, target, error);
    if (!bytes) return error;
    bool existed = false;
    if (auto failed = CreateFileAtomically(target, *bytes, existed)) return SaveFailed(target, *failed);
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

std::string SubtitleWriter::KeptVersionName(const std::string& subFileName, const std::string& kind) {
    const std::filesystem::path p(subFileName);
    const std::string stem = (p.parent_path() / p.stem()).string();
    const std::string ext = p.extension().string();
    std::string name;
    for (int n = 1; n < 1000; ++n) {
        name = stem + "." + kind + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
        if (!Exists(name)) break;
    }
    return name;
}

bool SubtitleWriter::RewriteAsUtf8() {
    const bool utf8 = m_doc.SubFileUtf8;
    const uint64_t loads = m_doc.LoadCount;
    m_doc.SubFileUtf8 = true;
    const bool written = Save(false, false);
    if (!written && m_doc.LoadCount == loads) m_doc.SubFileUtf8 = utf8;
    return written;
}

bool SubtitleWriter::Save(bool quiet, bool carryTiming) {
    bool written = false;
    std::optional<std::string> error;
    const bool known = m_doc.SubFormat == kSrt || m_doc.SubFormat == kSsa || m_doc.SubFormat == kAss;
    if (m_resolving) return false;  // a tick while the question about the other version is open
    m_otherFound = false;
    if (m_doc.ReadOnly && known && !m_doc.SubFileName.empty()) {
        if (!quiet) {
            m_dialogs.ShowError(kIndent + m_doc.SubFileName +
                                " 是以只读方式打开的（另一个窗口正在编辑它），改动不会写入这个文件。");
        }
        return false;
    }
    if (known && !m_doc.SubFileName.empty()) {
        if (carryTiming) CarryTimingBack(m_doc);
        // Another program's version found on the disk is settled with the user first; a further
        // change while the user decided is found by the next round.
        for (int round = 0; round < 3; ++round) {
            Stored stored = Store();
            if (stored.otherVersion && !m_ask) {
                m_otherFound = true;
                break;
            }
            if (stored.otherVersion) {
                if (ResolveOtherVersion(std::move(*stored.otherVersion), error)) continue;
                break;
            }
            error = std::move(stored.error);
            written = !error;
            break;
        }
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

std::optional<std::string> SubtitleWriter::EncodedText(std::string& error) const {
    return EncodeSubtitleFile(SubtitleText(m_doc), WriteEncoding(m_doc), m_doc.CodePage, m_doc.SubFileName,
                              error);
}

bool SubtitleWriter::ResolveOtherVersion(std::string other, std::optional<std::string>& error) {
    const std::string& target = m_doc.SubFileName;
    const std::string otherName = KeptVersionName(target, "other");
    const std::string mineName = KeptVersionName(target, "mine");
    const std::string text =
        kIndent + target + " 在本程序上次读写之后被另一个程序改动过，本程序没有写入它。\r\r" + kIndent +
        "载入另一个版本：本程序的版本另存为 " + mineName + "。\r" + kIndent +
        "保留本程序的版本：另一个版本另存为 " + otherName + "，本程序的版本写入字幕文件。";
    m_resolving = true;
    const int choice =
        m_dialogs.AskChoice("字幕文件被另一个程序改动", text, {"载入另一个版本", "保留本程序的版本"});
    m_resolving = false;
    if (choice == 0) {
        std::string encodeError;
        const auto mine = EncodedText(encodeError);
        if (!mine) {
            error = encodeError;
            return false;
        }
        if ((error = KeepVersion(mineName, *mine, "本程序的版本仍未保存。"))) return false;
        m_doc.SubFileStamp = StampOfBytes(other);
        m_doc.SubsDirty = false;
        if (m_loadOther) m_loadOther();
        return false;
    }
    if ((error = KeepVersion(otherName, other, "另一个版本未能保留，字幕文件保持原样。"))) return false;
    m_doc.SubFileStamp = StampOfBytes(other);
    return true;
}

// Refuses text the encoding cannot hold before anything is written; then, holding the file's write
// lock, makes sure the file is still the one last read or written here, keeps the copies the
// document asks for and replaces the file. Where the file takes the text's own bytes, they go to it
// line by line rather than through one copy of the whole text.
SubtitleWriter::Stored SubtitleWriter::Store() {
    const std::string& target = m_doc.SubFileName;
    const TextEncoding encoding = WriteEncoding(m_doc);
    const std::optional<std::string_view> mark = StreamedMark(m_doc, encoding);
    std::optional<std::string> bytes;
    if (!mark) {
        std::string error;
        bytes = EncodeSubtitleFile(SubtitleText(m_doc), encoding, m_doc.CodePage, target, error);
        if (!bytes) return {error, std::nullopt};
    }
    FileWriteLock lock;
    if (auto busy = LockForWriting(target, lock)) return {SaveFailed(target, *busy), std::nullopt};
    const std::string file = WriteTargetOf(target);
    std::optional<std::string> onDisk;
    if (CheckAgainstStamp(file, m_doc.SubFileStamp, onDisk) == DiskCheck::kChanged) {
        if (!onDisk)
            return {SaveFailed(target, "无法读出它现在的内容，未能确认它没有被别的程序改动"), std::nullopt};
        return {std::nullopt, std::move(onDisk)};
    }
    // The copies are made from the bytes as read, even when another program has removed the file.
    const bool exists = IsRegularFile(target);
    if (m_doc.OrigPending && (exists || m_doc.OrigBytes)) {
        if (auto failed = KeepOriginal(target, m_doc.OrigBytes)) return {failed, std::nullopt};
    }
    m_doc.OrigPending = false;
    if (m_doc.BackupPending && (exists || m_doc.OpenedBytes)) {
        if (auto failed = KeepBackup(target, m_doc.OpenedBytes)) return {failed, std::nullopt};
    }
    m_doc.BackupPending = false;
    ContentHash hash;
    const auto stream = [&](ByteSink& sink) {
        const auto put = [&](std::string_view piece) {
            hash.Add(piece);
            sink.Put(piece);
        };
        put(*mark);
        ForEachLine(m_doc, [&put](std::string_view line) {
            put(line);
            put("\r\n");
        });
    };
    if (bytes) hash.Add(*bytes);
    const auto failed = bytes ? ReplaceFileAtomically(target, *bytes) : ReplaceFileAtomically(target, stream);
    if (failed) return {SaveFailed(target, *failed), std::nullopt};
    m_doc.SubFileStamp = StampOfPath(file, hash.Value());
    if (!m_doc.SubFileStamp.Known) {
        m_doc.SubFileStamp.Known = true;
        m_doc.SubFileStamp.Size = static_cast<int64_t>(hash.Size());
        m_doc.SubFileStamp.Hash = hash.Value();
    }
    return {};
}

}  // namespace tle
