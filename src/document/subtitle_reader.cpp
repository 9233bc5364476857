#include "document/subtitle_reader.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "document/subtitle_writer.h"
#include "document/text_utils.h"
#include "document/time_codes.h"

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

// Makes the new ASS file (from BaseName.txt when there is one) through the write path.
std::optional<LoadError> MakeNewFile(const LoadRequest& req, Document& doc) {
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
    if (auto error =
            WriteSubtitleFile(lines, doc.SubFileUtf8, req.CodePage, doc.TmpFileName, doc.SubFileName)) {
        return LoadError{*error};
    }
    return std::nullopt;
}

// True when the line's first " --> " begins at character 13; POS receives its byte offset.
bool IsTimeLine(const std::string& line, size_t& pos) {
    pos = line.find(" --> ");
    return pos != std::string::npos && Utf16Length(std::string_view(line).substr(0, pos)) == 12;
}

bool HasText(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
        if (l.find_first_not_of(" \t\f\v") != std::string::npos) return true;
    }
    return false;
}

std::optional<LoadError> ReadSrt(const std::vector<std::string>& lines, Document& doc) {
    size_t k = 0;
    int32_t j = 0;
    size_t pos = 0;
    while (true) {
        while (k < lines.size() && !IsTimeLine(lines[k], pos))
            ++k;
        if (k + 1 >= lines.size()) break;
        const std::string& timeLine = lines[k];
        // Characters 1-12 and 18-29; 48 bytes always hold 12 characters.
        const std::u16string outField = Utf8ToUtf16(std::string_view(timeLine).substr(pos + 5, 48));
        auto in = StrToPercentS(std::string_view(timeLine).substr(0, pos));
        auto out = StrToPercentS(std::u16string_view(outField).substr(0, 12));
        if (!in || !out) return LoadError{TimeFieldError(doc.SubFileName, k)};
        TSub sub;
        sub.TimeIn = *in;
        sub.TimeOut = *out;
        sub.Dialogue = lines[k + 1];
        k += 2;
        const std::string nextNumber = std::to_string(j + 2);
        while (k < lines.size()) {
            if (IsTimeLine(lines[k], pos)) break;
            if (lines[k].empty() || lines[k] == nextNumber) {
                ++k;
                break;
            }
            sub.Dialogue += "\\N" + lines[k];
            ++k;
        }
        sub.IndexBegin = sub.IndexEnd = j + 1;
        doc.Subs.push_back(std::move(sub));
        ++j;
    }
    if (doc.Subs.empty() && HasText(lines)) {
        return LoadError{kIndent + doc.SubFileName + " 中没有能读出的字幕，请检查。\r\r" + kIndent +
                         "时间行应当形如 00:00:01,000 --> 00:00:02,000。"};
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

std::string ToUtf8(std::string_view s) {
    return std::string(s);
}
std::string ToUtf8(std::u16string_view s) {
    return Utf16ToUtf8(s);
}

// The fields of a dialogue line of characters of type CharT.
template <typename CharT>
bool ParseFields(std::basic_string_view<CharT> line, TOriginal& entry) {
    const CharT c = line.size() > 10 ? line[10] : CharT(0);
    entry.Layer = (c >= CharT('0') && c <= CharT('9')) ? static_cast<int32_t>(c - CharT('0')) : 0;
    std::basic_string_view<CharT> rest = line;
    CutField(rest);
    auto in = CutAssTime(rest);
    auto out = CutAssTime(rest);
    if (!in || !out) return false;
    entry.TimeIn = *in;
    entry.TimeOut = *out;
    std::basic_string<CharT> doNotCare;
    for (int i = 0; i < 6; ++i)
        doNotCare += CutField(rest);
    entry.DoNotCare = ToUtf8(doNotCare);
    entry.Dialogue = ToUtf8(rest);
    return true;
}

// Fills a FileLines entry from a line that begins with "Dialogue:". Positions and lengths count
// UTF-16 units of the decoded line; where the layer, the first comma and both times are ASCII, bytes
// are those units, and the commas after them cut UTF-8 as exactly as UTF-16.
bool ParseDialogue(TOriginal& entry) {
    const std::string& line = entry.Original;
    const size_t comma = line.find(',');
    const size_t timesEnd = comma == std::string::npos ? line.size() : std::min(line.size(), comma + 23);
    const auto head = std::string_view(line).substr(0, std::max<size_t>(timesEnd, 11));
    const bool ascii =
        std::all_of(head.begin(), head.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii) return ParseFields(std::string_view(line), entry);
    const std::u16string wide = Utf8ToUtf16(line);
    return ParseFields(std::u16string_view(wide), entry);
}

// Moves the lines after the last line that mentions "Dialogue" out of FileLines.
void CutAfterLastDialogue(Document& doc) {
    size_t keep = 1;
    for (size_t i = doc.FileLines.size(); i > 0; --i) {
        if (doc.FileLines[i - 1].Original.find("Dialogue") != std::string::npos) {
            keep = i;
            break;
        }
    }
    if (keep >= doc.FileLines.size()) return;
    for (size_t i = keep; i < doc.FileLines.size(); ++i)
        doc.LinesAfterDialogue.push_back(doc.FileLines[i].Original);
    while (!doc.LinesAfterDialogue.empty() && doc.LinesAfterDialogue.back().empty())
        doc.LinesAfterDialogue.pop_back();
    doc.FileLines.resize(keep);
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

void BuildLayerLines(Document& doc) {
    for (const TOriginal& line : doc.FileLines) {
        if (line.Layer == doc.EditedLayer) doc.LayerLines.push_back(line);
    }
    // Smallest in-point first; of equal in-points the line later in the file first.
    std::sort(doc.LayerLines.begin(), doc.LayerLines.end(), [](const TOriginal& a, const TOriginal& b) {
        return a.TimeIn != b.TimeIn ? a.TimeIn < b.TimeIn : a.index > b.index;
    });
}

void MergeSubtitles(Document& doc) {
    for (size_t k = 0; k < doc.LayerLines.size(); ++k) {
        const TOriginal& m = doc.LayerLines[k];
        const auto at = static_cast<int32_t>(k);
        if (!doc.SubsAsLoaded.empty() && m.TimeIn <= doc.SubsAsLoaded.back().TimeOut) {
            TSub& open = doc.SubsAsLoaded.back();
            open.TimeIn = std::min(open.TimeIn, m.TimeIn);
            open.TimeOut = std::max(open.TimeOut, m.TimeOut);
            open.Dialogue += "\\N" + m.Dialogue;
            open.IndexEnd = at;
            continue;
        }
        doc.SubsAsLoaded.push_back(TSub{at, at, m.TimeIn, m.TimeOut, m.Dialogue, false});
    }
    for (const TSub& a : doc.SubsAsLoaded) {
        doc.Subs.push_back(
            TSub{a.IndexBegin, a.IndexEnd, a.TimeIn, a.TimeOut, RemoveOverrideBlocks(a.Dialogue), false});
    }
}

std::string NoDialogueMessage(const std::string& path, int layer) {
    return kIndent + path + "中的" + std::to_string(layer) + "层没有可用的对白，请复核。\r" + kIndent +
           "或者请删除对应的字幕文件，让程序自动新建。";
}

struct AssOutcome {
    std::optional<LoadError> error;
    bool noLayer = false;
};

AssOutcome ReadAss(const std::vector<std::string>& lines, const LoadRequest& req, Document& doc,
                   LoadResult& result) {
    doc.FileLines.reserve(lines.size());
    int counts[10] = {};
    for (size_t i = 0; i < lines.size(); ++i) {
        TOriginal entry;
        entry.index = static_cast<int32_t>(i);
        entry.Original = lines[i];
        if (lines[i].rfind("Dialogue:", 0) == 0) {
            if (!ParseDialogue(entry)) return {LoadError{TimeFieldError(doc.SubFileName, i)}};
            ++counts[entry.Layer];
        }
        doc.FileLines.push_back(std::move(entry));
    }
    CutAfterLastDialogue(doc);
    int chosen = -1;
    for (int layer = std::min(req.Layer, 9); layer >= 0; --layer) {
        if (counts[layer] > 0) {
            chosen = layer;
            break;
        }
    }
    if (chosen < 0) return {LoadError{NoDialogueMessage(doc.SubFileName, req.Layer)}, true};
    if (chosen < req.Layer) result.LayerField = chosen;
    doc.EditedLayer = chosen;
    BuildLayerLines(doc);
    if (doc.EditedLayer == 0 && doc.LayerLines.size() >= 2) Normalise(doc.LayerLines, req.MinDuration);
    for (const TOriginal& l : doc.LayerLines) {
        doc.FileLines[static_cast<size_t>(l.index)].TimeIn = l.TimeIn;
        doc.FileLines[static_cast<size_t>(l.index)].TimeOut = l.TimeOut;
    }
    MergeSubtitles(doc);
    return {};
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

void ChooseFile(const std::string& baseName, Document& doc) {
    const struct {
        const char* ext;
        int format;
    } kinds[] = {{".ass", kAss}, {".ssa", kSsa}, {".srt", kSrt}};
    for (const auto& k : kinds) {
        if (FileExists(baseName + k.ext)) {
            doc.SubFormat = k.format;
            doc.SubFileName = baseName + k.ext;
            return;
        }
    }
    doc.SubFormat = kAss;
    doc.SubFileName = baseName + ".ass";
}

// Steps 4 to 7: reads the chosen file into DOC.
AssOutcome ReadFile(const LoadRequest& req, Document& doc, LoadResult& result) {
    if (FileSizeOrZero(doc.SubFileName) < 3 && FileExists(doc.SubFileName)) {
        return {LoadError{kIndent + doc.SubFileName + " 看起来字节数不对，请检查。"}};
    }
    TextRead text = ReadTextLines(doc.SubFileName, req.CodePage);
    if (!text.ok) return {LoadError{TextReadError(doc.SubFileName, text, req.CodePage)}};
    doc.SubFileUtf8 = text.encoding == TextEncoding::kUtf8Bom;
    doc.SubFileEncoding = text.encoding;
    if (doc.SubFormat != kSrt) return ReadAss(text.lines, req, doc, result);
    if (auto error = ReadSrt(text.lines, doc)) return {error};
    if (doc.Subs.size() >= 2) Normalise(doc.Subs, req.MinDuration);
    return {};
}

}  // namespace

std::string RemoveOverrideBlocks(std::string text) {
    size_t from = 0;
    while ((from = text.find("{\\", from)) != std::string::npos) {
        const size_t close = text.find('}', from + 2);
        if (close == std::string::npos) break;  // an unclosed block keeps its text
        text.erase(from, close - from + 1);
        // The removal may join a "{" before the block with a "\" after it into a new block.
        if (from > 0) --from;
    }
    return text;
}

LoadResult SubtitleLoad(const LoadRequest& request, Document& doc, UserDialogs& dialogs) {
    LoadRequest req = request;
    if (req.CodePage.empty()) req.CodePage = kDefaultCodePage;
    LoadResult result;
    doc.SubsDirty = false;
    doc.TmpFileName = req.BaseName + ".tmp";
    doc.CodePage = req.CodePage;
    ClearDocument(doc);
    ChooseFile(req.BaseName, doc);

    AssOutcome outcome;
    const bool madeNew = !FileExists(doc.SubFileName);
    if (madeNew) {
        outcome.error = MakeNewFile(req, doc);
        if (!outcome.error) result.LayerField = 0;
    }
    if (!outcome.error) outcome = ReadFile(req, doc, result);
    if (outcome.error) {
        dialogs.ShowError(outcome.error->message);
        ClearDocument(doc);
        // Without a file name nothing can later be written over the file that failed to load.
        doc.SubFileName.clear();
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

}  // namespace tle
