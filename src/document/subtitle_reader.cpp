#include "document/subtitle_reader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "document/srt_cues.h"
#include "document/subtitle_writer.h"
#include "document/text_utils.h"
#include "document/time_codes.h"
#include "files/atomic_file.h"

namespace tle {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIndent = "　　";
// The timeline reaches at most 100 hours (where the time texts wrap).
constexpr Centis kLatestTime = 36'000'000;
constexpr const char* kSampleLine =
    "Dialogue: 0,0:00:03.00,0:00:05.00,Default,,0000,0000,0000,,□□“V”插入新字幕、中键插入新字幕";

// A load that stops: the box text for the user.
struct LoadError {
    std::string message;
};

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

uintmax_t FileSizeOrZero(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

std::string FileReadError(const std::string& path, const std::string& reason) {
    return kIndent + path + " 无法读取（" + reason + "），请检查。";
}

std::string TextReadError(const std::string& path, const TextRead& r, const std::string& codePage) {
    if (!r.codePageProblem) return FileReadError(path, r.error);
    return kIndent + path + " 无法读取（" + r.error + "），文件没有改动。\r\r" + kIndent +
           "若它是别的编码（例如 BIG5 或 CP1251），请在设置文件的 [Setup] 一节用 CodePage= 写明（现在是“" +
           codePage + "”）。";
}

std::string TimeFieldError(const std::string& path, size_t lineIndex) {
    return kIndent + path + " 第" + std::to_string(lineIndex + 1) + "行的时间不是有效的数字，请检查。";
}

// ParkingTime + OFFSET. The ASS time text shows only the last digit of the hours, so any TXT length
// is placed as the wrapped time it prints as; reducing by whole multiples of 10 hours keeps that text
// and keeps the number inside 32 bits.
Centis TimeAt(int64_t offset) {
    constexpr int64_t kTenHours = 3'600'000;
    const int64_t t = ParkingTime + offset;
    return static_cast<Centis>(t < kLatestTime ? t : kLatestTime - kTenHours + t % kTenHours);
}

// The dialogue lines of a new ASS file made from a TXT file: paragraphs when more than a quarter of
// the lines are empty, otherwise one subtitle per line.
std::vector<std::string> TxtDialogueLines(const std::vector<std::string>& txt) {
    const auto empty =
        static_cast<size_t>(std::count_if(txt.begin(), txt.end(), [](auto& l) { return l.empty(); }));
    const auto line = [](Centis in, Centis out, const std::string& text) {
        return "Dialogue: 0," + IntToTimeAssStr(in) + "," + IntToTimeAssStr(out) +
               ",Default,,0000,0000,0000,," + text;
    };
    std::vector<std::string> out;
    if (empty > txt.size() / 4) {
        std::string paragraph;
        bool open = false;
        const auto close = [&] {
            if (!open) return;
            const Centis at = TimeAt(500 * (static_cast<int64_t>(out.size()) + 1));
            out.push_back(line(at, at + 300, paragraph));
            paragraph.clear();
            open = false;
        };
        for (const std::string& l : txt) {
            if (l.empty()) {
                close();
                continue;
            }
            paragraph += (open ? "\\N" : "") + l;
            open = true;
        }
        close();
    } else {
        for (size_t c = 0; c < txt.size(); ++c) {
            const Centis at = TimeAt(300 * static_cast<int64_t>(c));
            out.push_back(line(at, at + 250, txt[c]));
        }
    }
    return out;
}

// Makes the new ASS file (from BaseName.txt when there is one) through the write path. A file that
// another program made in the meantime is read instead, never replaced. Without CreateNewFile its
// bytes go to UNWRITTEN instead.
std::optional<LoadError> MakeNewFile(const LoadRequest& req, Document& doc,
                                     std::optional<std::string>& unwritten) {
    std::vector<std::string> lines = AssHeader(req.PlayResX, req.PlayResY);
    const std::string txtName = req.BaseName + ".txt";
    if (FileExists(txtName)) {
        TextRead txt = ReadTextLines(txtName, req.CodePage);
        if (!txt.ok) return LoadError{TextReadError(txtName, txt, req.CodePage)};
        // A UTF-8 TXT, with or without the mark, makes a new file of our own: UTF-8 with the mark.
        doc.SubFileUtf8 = txt.encoding == TextEncoding::kUtf8Bom || txt.encoding == TextEncoding::kUtf8;
        for (std::string& l : TxtDialogueLines(txt.lines))
            lines.push_back(std::move(l));
    } else {
        lines.push_back(kSampleLine);
    }
    const TextEncoding encoding = doc.SubFileUtf8 ? TextEncoding::kUtf8Bom : TextEncoding::kLegacy;
    if (!req.CreateNewFile) {
        std::string text, error;
        for (const std::string& l : lines)
            text.append(l).append("\r\n");
        unwritten = EncodeSubtitleFile(std::move(text), encoding, req.CodePage, doc.SubFileName, error);
        if (!unwritten) return LoadError{error};
        return std::nullopt;
    }
    if (auto error = CreateSubtitleFile(lines, encoding, req.CodePage, doc.SubFileName))
        return LoadError{*error};
    return std::nullopt;
}

std::string StrayMessage(const std::string& path, const SrtScan& scan) {
    return kIndent + path + " 中有" + std::to_string(scan.strayLines) + "行文字不属于任何字幕（第" +
           std::to_string(scan.firstStrayLine) + "行起），保存时不会写入。\r\r" + kIndent +
           "第一次保存之前，文件会原样保留为 " + SideFileName(path, ".orig") + "（已有时加上编号）。";
}

std::optional<LoadError> ReadSrt(const TextLines& lines, Document& doc, UserDialogs& dialogs) {
    SrtScan scan = ScanSrt(lines);
    if (scan.brokenTimeLine) return LoadError{TimeFieldError(doc.SubFileName, *scan.brokenTimeLine)};
    if (scan.subs.empty() && scan.strayLines > 0) {
        return LoadError{kIndent + doc.SubFileName + " 中没有能读出的字幕，请检查。\r\r" + kIndent +
                         "时间行应当形如 00:00:01,000 --> 00:00:02,000。"};
    }
    doc.Subs = std::move(scan.subs);
    // Text the reader cannot place is not written back: the user hears of it now, and the file as it
    // is stays beside it before the first write.
    if (scan.strayLines > 0) {
        dialogs.ShowMessage(StrayMessage(doc.SubFileName, scan));
        doc.OrigPending = true;
    }
    return std::nullopt;
}

// Removes up to and including the first "," of REST and returns the removed part (nothing when
// REST holds no comma).
template <typename CharT>
std::basic_string_view<CharT> CutField(std::basic_string_view<CharT>& rest) {
    const size_t comma = rest.find(CharT(','));
    if (comma == std::basic_string_view<CharT>::npos) return {};
    std::basic_string_view<CharT> field = rest.substr(0, comma + 1);
    rest.remove_prefix(comma + 1);
    return field;
}

// Reads an ASS time of 10 characters at the front of REST and removes 11 characters.
template <typename CharT>
std::optional<Centis> CutAssTime(std::basic_string_view<CharT>& rest) {
    std::basic_string<CharT> wrapped(1, CharT('0'));
    wrapped.append(rest.substr(0, 10));
    wrapped.push_back(CharT('0'));
    rest.remove_prefix(std::min<size_t>(rest.size(), 11));
    return StrToPercentS(std::basic_string_view<CharT>(wrapped));
}

template <typename CharT>
struct TextFields {
    std::basic_string_view<CharT> doNotCare;
    std::basic_string_view<CharT> dialogue;
};

// The fields of a dialogue line of characters of type CharT; the text fields only when TEXT is given.
template <typename CharT>
bool ParseFields(std::basic_string_view<CharT> line, TOriginal& entry, TextFields<CharT>* text) {
    const CharT c = line.size() > 10 ? line[10] : CharT(0);
    entry.Layer = (c >= CharT('0') && c <= CharT('9')) ? static_cast<int32_t>(c - CharT('0')) : 0;
    std::basic_string_view<CharT> rest = line;
    CutField(rest);
    auto in = CutAssTime(rest);
    auto out = CutAssTime(rest);
    if (!in || !out) return false;
    entry.TimeIn = *in;
    entry.TimeOut = *out;
    if (!text) return true;
    const std::basic_string_view<CharT> fields = rest;
    for (int i = 0; i < 6; ++i)
        CutField(rest);
    text->doNotCare = fields.substr(0, fields.size() - rest.size());
    text->dialogue = rest;
    return true;
}

// Positions and lengths count UTF-16 units of the decoded line; where the layer, the first comma and
// both times are ASCII, bytes are those units, and the commas after them cut UTF-8 as exactly as
// UTF-16.
bool AsciiHead(std::string_view line) {
    const size_t comma = line.find(',');
    const size_t timesEnd = comma == std::string::npos ? line.size() : std::min(line.size(), comma + 23);
    const auto head = line.substr(0, std::max<size_t>(timesEnd, 11));
    return std::all_of(head.begin(), head.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// H?MM?SS?CC at the front of REST with plain digits in every field (the separators are not looked at)
// and minutes and seconds below 60: a time that is written back as it was read. Removes 11 characters.
template <typename CharT>
bool CutWrittenAssTime(std::basic_string_view<CharT>& rest) {
    const std::basic_string_view<CharT> t = rest.substr(0, 10);
    rest.remove_prefix(std::min<size_t>(rest.size(), 11));
    if (t.size() < 10) return false;
    for (size_t i : {0, 2, 3, 5, 6, 8, 9}) {
        if (t[i] < CharT('0') || t[i] > CharT('9')) return false;
    }
    return t[2] < CharT('6') && t[5] < CharT('6');
}

template <typename CharT>
bool TimesAsWritten(std::basic_string_view<CharT> line) {
    CutField(line);
    const bool in = CutWrittenAssTime(line);
    return CutWrittenAssTime(line) && in;
}

// Reads the layer and the times of a line that begins with "Dialogue:" into ENTRY, and whether its
// times are times as they are written: a line with a sign, a minute or second of 60 or more is not
// (its times would be written back changed).
bool ParseDialogue(std::string_view line, TOriginal& entry, bool& timesAsWritten) {
    if (AsciiHead(line)) {
        timesAsWritten = TimesAsWritten(line);
        return ParseFields<char>(line, entry, nullptr);
    }
    const std::u16string wide = Utf8ToUtf16(line);
    timesAsWritten = TimesAsWritten(std::u16string_view(wide));
    return ParseFields<char16_t>(wide, entry, nullptr);
}

// The same with its DoNotCare and Dialogue, which stay pieces of LINE where its head is ASCII.
bool ParseDialogueText(const SharedText& line, TOriginal& entry) {
    const std::string_view view = line.View();
    if (AsciiHead(view)) {
        TextFields<char> f;
        if (!ParseFields(view, entry, &f)) return false;
        entry.DoNotCare =
            line.Piece(static_cast<size_t>(f.doNotCare.data() - view.data()), f.doNotCare.size());
        entry.Dialogue = line.Piece(static_cast<size_t>(f.dialogue.data() - view.data()), f.dialogue.size());
        return true;
    }
    const std::u16string wide = Utf8ToUtf16(view);
    TextFields<char16_t> f;
    if (!ParseFields<char16_t>(wide, entry, &f)) return false;
    entry.DoNotCare = Utf16ToUtf8(f.doNotCare);
    entry.Dialogue = Utf16ToUtf8(f.dialogue);
    return true;
}

bool IsDialogueLine(std::string_view line) {
    return line.starts_with("Dialogue:");
}

// How many lines FileLines keeps: up to the last line that mentions "Dialogue" (the first line when
// none does).
size_t LinesToKeep(const TextLines& lines) {
    for (size_t i = lines.size(); i > 0; --i) {
        if (lines[i - 1].find("Dialogue") != std::string_view::npos) return i;
    }
    return std::min<size_t>(1, lines.size());
}

// The lines after the last dialogue line, without the empty lines at the end.
void KeepLinesAfterDialogue(const TextLines& lines, size_t keep, Document& doc) {
    size_t end = lines.size();
    while (end > keep && lines[end - 1].empty())
        --end;
    doc.LinesAfterDialogue.reserve(end - keep);
    for (size_t i = keep; i < end; ++i)
        doc.LinesAfterDialogue.emplace_back(lines[i]);
}

// Times only ever move later: each in-point at least LoadGap after the previous out-point, each
// subtitle at least MIN long.
template <typename T>
void Normalise(std::vector<T>& items, Centis min) {
    for (size_t i = 0; i < items.size(); ++i) {
        const Centis floor = i == 0 ? 0 : items[i - 1].TimeOut + LoadGap;
        items[i].TimeIn = std::max(items[i].TimeIn, floor);
        items[i].TimeOut = std::max(items[i].TimeOut, items[i].TimeIn + min);
    }
}

// The edited layer's lines, smallest in-point first and of equal in-points the line later in the
// file first, each with its text fields.
void BuildLayerLines(Document& doc, size_t count) {
    std::vector<int32_t> order;
    order.reserve(count);
    for (const TOriginal& line : doc.FileLines) {
        if (line.Layer == doc.EditedLayer) order.push_back(line.index);
    }
    const auto& lines = doc.FileLines;
    std::sort(order.begin(), order.end(), [&lines](int32_t a, int32_t b) {
        const Centis inA = lines[static_cast<size_t>(a)].TimeIn;
        const Centis inB = lines[static_cast<size_t>(b)].TimeIn;
        return inA != inB ? inA < inB : a > b;
    });
    doc.LayerLines.reserve(order.size());
    for (const int32_t i : order) {
        const TOriginal& from = lines[static_cast<size_t>(i)];
        TOriginal line{from.index, from.TimeIn, from.TimeOut, from.Layer, {}, {}, from.Original};
        ParseDialogueText(line.Original, line);
        doc.LayerLines.push_back(std::move(line));
    }
}

// A and B as one text of two lines, in one block of its own.
SharedText JoinedLines(std::string_view a, std::string_view b) {
    char* bytes = nullptr;
    SharedText out = SharedText::Uninitialised(a.size() + 2 + b.size(), bytes);
    std::memcpy(bytes, a.data(), a.size());
    std::memcpy(bytes + a.size(), "\\N", 2);
    std::memcpy(bytes + a.size() + 2, b.data(), b.size());
    return out;
}

// TEXT without its override blocks; where only blocks at its start or end go (as in most files), the
// rest is a piece of TEXT rather than a copy.
SharedText WithoutOverrideBlocks(const SharedText& text) {
    const std::string kept = RemoveOverrideBlocks(text);
    if (kept.size() == text.size()) return text;
    if (text.ends_with(kept)) return text.Piece(text.size() - kept.size(), kept.size());
    if (text.starts_with(kept)) return text.Piece(0, kept.size());
    return SharedText(kept);
}

void MergeSubtitles(Document& doc) {
    doc.SubsAsLoaded.reserve(doc.LayerLines.size());
    for (size_t k = 0; k < doc.LayerLines.size(); ++k) {
        const TOriginal& m = doc.LayerLines[k];
        const auto at = static_cast<int32_t>(k);
        if (!doc.SubsAsLoaded.empty() && m.TimeIn <= doc.SubsAsLoaded.back().TimeOut) {
            TSub& open = doc.SubsAsLoaded.back();
            open.TimeIn = std::min(open.TimeIn, m.TimeIn);
            open.TimeOut = std::max(open.TimeOut, m.TimeOut);
            open.Dialogue = JoinedLines(open.Dialogue, m.Dialogue);
            open.IndexEnd = at;
            continue;
        }
        doc.SubsAsLoaded.push_back(TSub{at, at, m.TimeIn, m.TimeOut, m.Dialogue, false});
    }
    doc.Subs.reserve(doc.SubsAsLoaded.size());
    for (const TSub& a : doc.SubsAsLoaded) {
        doc.Subs.push_back(
            TSub{a.IndexBegin, a.IndexEnd, a.TimeIn, a.TimeOut, WithoutOverrideBlocks(a.Dialogue), false});
    }
}

std::string NoDialogueMessage(const std::string& path, int layer) {
    return kIndent + path + "中的" + std::to_string(layer) + "层没有可用的对白，请复核。\r" + kIndent +
           "或者请删除对应的字幕文件，让程序自动新建。";
}

struct AssOutcome {
    std::optional<LoadError> error;
    bool noLayer = false;
    size_t untimedLines = 0;  // dialogue lines whose times cannot be taken as written
    size_t firstUntimedLine = 0;
};

// FileLines hold every line up to the last dialogue line with its place, times and layer; the text
// fields are split off only for the edited layer's lines, in LayerLines, which is all that uses them.
AssOutcome ReadAss(TextLines&& text, const LoadRequest& req, Document& doc, LoadResult& result) {
    AssOutcome outcome;
    const size_t keep = LinesToKeep(text);
    doc.FileLines.reserve(keep);
    int counts[10] = {};
    for (size_t i = 0; i < keep; ++i) {
        TOriginal entry;
        entry.index = static_cast<int32_t>(i);
        entry.Original = text.Line(i);
        if (IsDialogueLine(text[i])) {
            bool timesAsWritten = false;
            if (!ParseDialogue(text[i], entry, timesAsWritten))
                return {LoadError{TimeFieldError(doc.SubFileName, i)}};
            if (timesAsWritten) {
                ++counts[entry.Layer];
            } else {
                // Kept as it stands and written back so; never timed with times it does not hold.
                entry.TimeIn = -1;
                entry.Layer = -1;
                if (outcome.untimedLines++ == 0) outcome.firstUntimedLine = i + 1;
            }
        }
        doc.FileLines.push_back(std::move(entry));
    }
    KeepLinesAfterDialogue(text, keep, doc);
    text = TextLines{};  // the line spans are not needed any more; the lines keep the text
    int chosen = -1;
    for (int layer = std::min(req.Layer, 9); layer >= 0; --layer) {
        if (counts[layer] > 0) {
            chosen = layer;
            break;
        }
    }
    if (chosen < 0)
        return {LoadError{NoDialogueMessage(doc.SubFileName, req.Layer)}, true, outcome.untimedLines,
                outcome.firstUntimedLine};
    if (chosen < req.Layer) result.LayerField = chosen;
    doc.EditedLayer = chosen;
    BuildLayerLines(doc, static_cast<size_t>(counts[chosen]));
    if (doc.EditedLayer == 0 && doc.LayerLines.size() >= 2) Normalise(doc.LayerLines, req.MinDuration);
    for (const TOriginal& l : doc.LayerLines) {
        doc.FileLines[static_cast<size_t>(l.index)].TimeIn = l.TimeIn;
        doc.FileLines[static_cast<size_t>(l.index)].TimeOut = l.TimeOut;
    }
    MergeSubtitles(doc);
    return outcome;
}

void ClearDocument(Document& doc) {
    doc.Subs.clear();
    doc.SubsAsLoaded.clear();
    doc.FileLines.clear();
    doc.LayerLines.clear();
    doc.SubsAtGrab.clear();
    doc.LinesAfterDialogue.clear();
    doc.SubCurr = -1;
}

// The first regular file of ASS, SSA and SRT beside the media; a name of them that is something
// else (a folder, a link to a device) is reported rather than passed over; none: a new ASS file.
std::optional<LoadError> ChooseFile(const std::string& baseName, Document& doc, bool& madeNew) {
    const struct {
        const char* ext;
        int format;
    } kinds[] = {{".ass", kAss}, {".ssa", kSsa}, {".srt", kSrt}};
    for (const auto& k : kinds) {
        if (FileExists(baseName + k.ext)) {
            doc.SubFormat = k.format;
            doc.SubFileName = baseName + k.ext;
            return std::nullopt;
        }
    }
    for (const auto& k : kinds) {
        if (auto kind = NotARegularFile(baseName + k.ext)) {
            doc.SubFileName = baseName + k.ext;
            return LoadError{kIndent + doc.SubFileName + " " + *kind + "，不是字幕文件，请检查。"};
        }
    }
    doc.SubFormat = kAss;
    doc.SubFileName = baseName + ".ass";
    madeNew = true;
    return std::nullopt;
}

bool AllBlank(const TextLines& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i].find_first_not_of(" \t") != std::string_view::npos) return false;
    }
    return true;
}

// The working files that writers of the file and of its copies left behind when they were killed.
void RemoveLeftoverWorkFiles(const std::string& file) {
    RemoveStaleWorkFiles({file, SideFileName(file, ".bak"), SideFileName(file, ".orig")});
}

// Steps 4 to 7: reads the chosen file into DOC. A file of nothing but white space (an SRT saved
// without subtitles is empty) opens as an empty document.
AssOutcome ReadFile(const LoadRequest& req, Document& doc, LoadResult& result, UserDialogs& dialogs,
                    const std::optional<std::string>& unwritten) {
    FileAsRead asRead;
    TextLines text =
        unwritten ? DecodeText(*unwritten, req.CodePage) : ReadText(doc.SubFileName, req.CodePage, &asRead);
    if (!text.ok) {
        TextRead failed;
        failed.error = text.error;
        failed.codePageProblem = text.codePageProblem;
        return {LoadError{TextReadError(doc.SubFileName, failed, req.CodePage)}};
    }
    if (!unwritten && FileSizeOrZero(doc.SubFileName) < 3 && !AllBlank(text)) {
        return {LoadError{kIndent + doc.SubFileName + " 看起来字节数不对，请检查。"}};
    }
    doc.SubFileUtf8 = text.encoding == TextEncoding::kUtf8Bom;
    doc.SubFileEncoding = text.encoding;
    doc.SubFileStamp = asRead.Stamp;
    // The copies kept before the first write hold the bytes read now, not what the disk holds then.
    if (!req.Reload) doc.OpenedBytes = asRead.Bytes;
    if (doc.SubFormat != kSrt) {
        AssOutcome outcome = ReadAss(std::move(text), req, doc, result);
        // Told once, when the user opens the file: the lines stay in it through every rewrite.
        if (!outcome.error && outcome.untimedLines > 0 && !req.Reload) {
            dialogs.ShowMessage(kIndent + doc.SubFileName + " 中有" + std::to_string(outcome.untimedLines) +
                                "行对白的时间无法照原样读出（第" + std::to_string(outcome.firstUntimedLine) +
                                "行起，例如带有负号，或分、秒在60以上）。\r\r" + kIndent +
                                "这些行原样保留在文件里，但不在这里显示，也不能在这里编辑。");
        }
        return outcome;
    }
    const bool origPending = doc.OrigPending;
    if (auto error = ReadSrt(text, doc, dialogs)) return {error};
    if (doc.OrigPending && !origPending) doc.OrigBytes = asRead.Bytes;
    if (doc.Subs.size() >= 2) Normalise(doc.Subs, req.MinDuration);
    return {};
}

}  // namespace

// One pass: the text kept so far never holds "{\\", so the first block of what remains begins either
// in the rest of the input or where a kept "{" meets a "\\" after a removed block.
std::string RemoveOverrideBlocks(std::string_view text) {
    size_t open = text.find("{\\");
    if (open == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    for (;;) {
        const bool joined = !out.empty() && out.back() == '{' && i < text.size() && text[i] == '\\';
        open = joined ? i : text.find("{\\", i);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', joined ? i + 1 : open + 2);
        if (close == std::string_view::npos) break;  // an unclosed block keeps its text, and all after it
        if (joined) {
            out.pop_back();
        } else {
            out.append(text, i, open - i);
        }
        i = close + 1;
    }
    out.append(text.substr(i));
    return out;
}

LoadResult SubtitleLoad(const LoadRequest& request, Document& doc, UserDialogs& dialogs) {
    LoadRequest req = request;
    if (req.CodePage.empty()) req.CodePage = kDefaultCodePage;
    LoadResult result;
    doc.SubsDirty = false;
    doc.CodePage = req.CodePage;
    ++doc.LoadCount;
    if (!req.Reload) {
        doc.OrigPending = false;
        doc.OrigBytes.reset();
        doc.OpenedBytes.reset();
        doc.ReadOnly = false;
    }
    ClearDocument(doc);

    AssOutcome outcome;
    bool madeNew = false;
    outcome.error = ChooseFile(req.BaseName, doc, madeNew);
    if (!outcome.error && !req.Reload && req.CreateNewFile) RemoveLeftoverWorkFiles(doc.SubFileName);
    std::optional<std::string> unwritten;
    if (madeNew) {
        outcome.error = MakeNewFile(req, doc, unwritten);
        if (!outcome.error) result.LayerField = 0;
    }
    if (!outcome.error) outcome = ReadFile(req, doc, result, dialogs, unwritten);
    if (outcome.error) {
        dialogs.ShowError(outcome.error->message);
        ClearDocument(doc);
        // Without a file name nothing can later be written over the file that failed to load.
        doc.SubFileName.clear();
        doc.SubFileStamp = {};
        result.ok = false;
        result.ClearVideoFileName = outcome.noLayer;
        return result;
    }

    doc.SubCurr =
        doc.Subs.empty() ? -1 : std::clamp(req.SavedSubCurr, 0, static_cast<int>(doc.Subs.size()) - 1);
    // A file made just now needs no copy of itself.
    if (!req.Reload) doc.BackupPending = !madeNew;
    result.ok = true;
    return result;
}

bool NeedsNewSubtitleFile(const std::string& baseName) {
    Document probe;
    bool madeNew = false;
    return !ChooseFile(baseName, probe, madeNew) && madeNew;
}

}  // namespace tle
