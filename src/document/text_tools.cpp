/*
 * Turns the subtitle texts of a Document into line lists for TXT, bilingual and converted output,
 * and puts revised texts back into it. The way back has two steps: TxtEntries rebuilds the texts
 * from the lines, then ApplyTxtEntries matches them to the document purely by position, so the
 * order written by TxtExportLines must be kept. The spacing AddParagraph writes and the quarter
 * threshold TxtEntries tests depend on each other and must change together. For SRT the texts come
 * from Subs, otherwise from LayerLines, except that ConvertedLines reads Subs in both cases.
 */
#include "document/text_tools.h"

#include <algorithm>

#include "document/subtitle_writer.h"
#include "document/text_utils.h"
#include "document/time_codes.h"

namespace tle {
namespace {

// TEXT cut at every "\N".
std::vector<std::string> CutLines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t brk; (brk = text.find("\\N", from)) != std::string::npos; from = brk + 2)
        out.push_back(text.substr(from, brk - from));
    // The rest is stored even when empty, so the result has at least one element and callers may
    // use front() and back() without a check; "A\N" gives "A" and "".
    out.push_back(text.substr(from));
    return out;
}

// A paragraph and the empty lines after it. A reload reads paragraphs only when more than a quarter
// of the lines are empty: one empty line follows texts of one or two lines, and a longer text gets
// as many more as keep its share of empty lines above a quarter.
void AddParagraph(std::vector<std::string>& out, const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        out.push_back(l.empty() ? kEmptyLineMark : l);
    // Three lines get two empty ones, 2 of 5 and so above a quarter; with a single one it would be
    // 1 of 4, and TxtEntries would read every line as a text of its own.
    out.resize(out.size() + lines.size() / 3 + 1);
}

// The first line goes to the Chinese text and the last to the English one whatever they hold; only
// the lines between are sorted by whether they contain an ideograph. A single line goes to both,
// so each side still gets a paragraph for the subtitle.
void SplitSrtText(const std::string& text, BilingualText& out) {
    std::vector<std::string> lines = CutLines(text);
    if (lines.size() == 1) {
        out.Chs.insert(out.Chs.end(), {lines[0], ""});
        out.Eng.insert(out.Eng.end(), {lines[0], ""});
        return;
    }
    out.Chs.push_back(lines.front());
    bool middleToEnglish = false;
    for (size_t k = 1; k + 1 < lines.size(); ++k) {
        const bool chinese = IsHaveChinese(Utf8ToUtf16(lines[k]));
        (chinese ? out.Chs : out.Eng).push_back(lines[k]);
        middleToEnglish = middleToEnglish || !chinese;
    }
    std::string last = lines.back();
    // Without the mark the English side would get nothing but empty lines here, and the subtitle
    // would have no paragraph in it.
    if (!middleToEnglish && last.empty()) last = "[Empty]";
    out.Chs.emplace_back();
    out.Eng.insert(out.Eng.end(), {last, ""});
}

// Position alone decides here: the first line is Chinese and all later ones are English, with no
// look at their characters.
void SplitLayerLine(const std::string& text, BilingualText& out) {
    std::vector<std::string> lines = CutLines(text);
    out.Chs.insert(out.Chs.end(), {lines.front(), ""});
    if (lines.size() == 1) {
        out.Eng.insert(out.Eng.end(), {lines.front(), ""});
        return;
    }
    out.Eng.insert(out.Eng.end(), lines.begin() + 1, lines.end());
    out.Eng.emplace_back();
}

// Where the first text appended after the last one starts.
Centis FirstAppendedTime(Centis lastOut, bool any) {
    // The later of the two starts wins, so an appended text neither overlaps the last subtitle nor
    // starts before the parking time.
    return any ? std::max(lastOut + 100, ParkingTime + 100) : ParkingTime + 100;
}

void ApplySrtEntries(Document& doc, const std::vector<std::string>& entries, int rhythm) {
    const size_t n = doc.Subs.size();
    Centis a = FirstAppendedTime(n ? doc.Subs.back().TimeOut : 0, n > 0);
    // n keeps the count from before the loop, so k >= n marks the appended subtitles; it also
    // implies k < entries.size(), which makes entries[k] valid in that branch.
    for (size_t k = 0; k < std::max(n, entries.size()); ++k) {
        if (k >= n) {
            TSub s;
            s.IndexBegin = s.IndexEnd = static_cast<int32_t>(k + 1);
            s.TimeIn = a;
            s.TimeOut = a + LengthEstimate(entries[k], rhythm);
            a = s.TimeOut + 100;
            doc.Subs.push_back(s);
        }
        // The reference is taken only after push_back, which may move the elements.
        TSub& s = doc.Subs[k];
        s.Dialogue = k < entries.size() ? entries[k] : kPlaceholderText;
        s.Changed = true;
    }
}

void ApplyLayerEntries(Document& doc, const std::vector<std::string>& entries, int rhythm) {
    std::vector<TOriginal>& lines = doc.LayerLines;
    const size_t n = lines.size();
    Centis a = FirstAppendedTime(n ? lines.back().TimeOut : 0, n > 0);
    for (size_t k = 0; k < std::max(n, entries.size()); ++k) {
        if (k >= n) {
            TOriginal line;
            // Numbering goes on after the file's own lines: with 50 FileLines and 10 layer lines,
            // k = 10 gives 50 and k = 11 gives 51.
            line.index = static_cast<int32_t>(doc.FileLines.size() + k - n);
            line.TimeIn = a;
            line.TimeOut = a + LengthEstimate(entries[k], rhythm);
            line.DoNotCare = kNewLineFields;
            line.Layer = doc.EditedLayer;
            a = line.TimeOut + 100;
            lines.push_back(line);
        }
        lines[k].Dialogue = k < entries.size() ? entries[k] : kPlaceholderText;
        // Rebuilt after the new Dialogue is in place, and for an appended line after its times,
        // fields and layer are set, since the whole line is passed in.
        lines[k].Original = EditedLayerLine(lines[k], doc.EditedLayer);
    }
}

}  // namespace

Centis LengthEstimate(const std::string& text, int rhythmPosition) {
    // Counts UTF-8 bytes, not characters: 30 bytes at position 2 give 30 * 20 / 3 = 200. A
    // negative position counts as 0, which keeps the divisor at 1 or more.
    return static_cast<Centis>(static_cast<int64_t>(text.size()) * 20 / (std::max(rhythmPosition, 0) + 1));
}

std::string TxtFileName(const std::string& baseName) {
    return baseName + ".txt";
}

std::string ChsFileName(const std::string& baseName) {
    return baseName + ".chs.txt";
}

std::string EngFileName(const std::string& baseName) {
    return baseName + ".eng.txt";
}

std::string ConversionFileName(const std::string& baseName, int subFormat) {
    return baseName + (subFormat == kSrt ? ".ass" : ".srt");
}

std::vector<std::string> TxtExportLines(const Document& doc) {
    std::vector<std::string> out;
    if (doc.SubFormat == kSrt) {
        for (const TSub& s : doc.Subs)
            AddParagraph(out, CutLines(s.Dialogue));
    } else {
        // The whole text field is one line of the file: its "\N" stay inside it.
        for (const TOriginal& line : doc.LayerLines)
            AddParagraph(out, {line.Dialogue});
    }
    return out;
}

BilingualText SplitBilingual(const Document& doc) {
    BilingualText out;
    if (doc.SubFormat == kSrt) {
        for (const TSub& s : doc.Subs)
            SplitSrtText(s.Dialogue, out);
        return out;
    }
    for (const TSub& s : doc.Subs) {
        // IndexEnd is inclusive. A negative start is raised to 0 before the cast to size_t, and
        // indexes past the last layer line end the walk.
        for (int32_t k = std::max(s.IndexBegin, 0); k <= s.IndexEnd; ++k) {
            if (static_cast<size_t>(k) >= doc.LayerLines.size()) break;
            SplitLayerLine(doc.LayerLines[static_cast<size_t>(k)].Dialogue, out);
        }
    }
    return out;
}

std::vector<std::string> ConvertedLines(const Document& doc, int playResX, int playResY) {
    std::vector<std::string> out;
    if (doc.SubFormat == kSrt) {
        out = AssHeader(playResX, playResY);
        for (const TSub& s : doc.Subs) {
            out.push_back("Dialogue: 0," + IntToTimeAssStr(s.TimeIn) + "," + IntToTimeAssStr(s.TimeOut) +
                          "," + kNewLineFields + s.Dialogue);
        }
        return out;
    }
    for (size_t i = 0; i < doc.Subs.size(); ++i) {
        const TSub& s = doc.Subs[i];
        out.insert(out.end(), {std::to_string(i + 1),
                               IntToTimeStr(s.TimeIn) + " --> " + IntToTimeStr(s.TimeOut), s.Dialogue, ""});
    }
    out.insert(out.end(), {"28800", "08:00:00,000 --> 08:00:08,000", "Creater:《塔维克时间轴》",
                           "Made by Tarvik TLE 塔维克时间轴"});
    return out;
}

std::vector<std::string> TxtEntries(const std::vector<std::string>& lines) {
    const auto empty =
        static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.empty(); }));
    const auto text = [](const std::string& l) { return l == kEmptyLineMark ? std::string() : l; };
    std::vector<std::string> out;
    // Exactly a quarter still means one text per line: 2 empty of 8 reads single lines, 2 of 7
    // reads paragraphs because 7 / 4 is 1.
    if (empty <= lines.size() / 4) {
        for (const std::string& l : lines) {
            if (!l.empty()) out.push_back(text(l));
        }
        return out;
    }
    bool open = false;
    for (const std::string& l : lines) {
        if (l.empty()) {
            open = false;
        } else if (open) {
            // The mark is translated only after the test for an empty line, so a marked line stays
            // inside its paragraph: "A", "[Empty]", "B" becomes "A\N\NB".
            out.back() += "\\N" + text(l);
        } else {
            out.push_back(text(l));
            open = true;
        }
    }
    return out;
}

void ApplyTxtEntries(Document& doc, const std::vector<std::string>& entries, int rhythmPosition) {
    if (doc.SubFormat == kSrt) {
        ApplySrtEntries(doc, entries, rhythmPosition);
    } else {
        ApplyLayerEntries(doc, entries, rhythmPosition);
    }
}

}  // namespace tle
