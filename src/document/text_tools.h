#pragma once

#include <string>
#include <vector>

#include "document/document.h"

namespace tle {

// The text a subtitle gets when no text is known for it: four U+25A0.
inline constexpr const char* kPlaceholderText = "\xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0\xE2\x96\xA0";
// The six fields of a dialogue line this program adds to a file.
inline constexpr const char* kNewLineFields = "Default,,0000,0000,0000,,";
// How an empty line of a text leaves in a TXT export, so that it does not end the paragraph: a
// reload reads it back as an empty line.
inline constexpr const char* kEmptyLineMark = "[Empty]";

// Points a text takes when spoken at the speech rate of TraBarRhythm's position (0..4).
Centis LengthEstimate(const std::string& text, int rhythmPosition);

// The files the text tools write beside the media.
std::string TxtFileName(const std::string& baseName);  // BaseName.txt
std::string ChsFileName(const std::string& baseName);  // BaseName.chs.txt
std::string EngFileName(const std::string& baseName);  // BaseName.eng.txt
// The conversion target: BaseName.ass from an SRT document, BaseName.srt from an ASS or SSA one.
std::string ConversionFileName(const std::string& baseName, int subFormat);

// The TXT export: one paragraph per text (the text's lines, then an empty line; two or more after a
// text of three lines or more, so that a reload still reads paragraphs). SRT: one per subtitle, cut
// at every "\N"; ASS/SSA: one per line of the edited layer, its text as in the file.
std::vector<std::string> TxtExportLines(const Document& doc);

// The bilingual split into a Chinese and an English text.
struct BilingualText {
    std::vector<std::string> Chs;
    std::vector<std::string> Eng;
};
BilingualText SplitBilingual(const Document& doc);

// The document in the other format: an ASS file (header with PLAYRESX x PLAYRESY) from an SRT
// document, an SRT file from an ASS or SSA document.
std::vector<std::string> ConvertedLines(const Document& doc, int playResX, int playResY);

// The texts a revised TXT holds: paragraphs joined with "\N" when more than a quarter of its lines
// are empty, otherwise one text per non-empty line.
std::vector<std::string> TxtEntries(const std::vector<std::string>& lines);

// Puts ENTRIES over the texts of DOC in memory, in the order the export wrote them: SRT into Subs,
// ASS/SSA into the edited layer's lines. Texts left over become new subtitles parked after the last
// one, each as long as its length estimate at RHYTHMPOSITION; subtitles left without a text get the
// placeholder. ASS/SSA: the layer's lines are rebuilt; Subs is left for the next load.
void ApplyTxtEntries(Document& doc, const std::vector<std::string>& entries, int rhythmPosition);

}  // namespace tle
