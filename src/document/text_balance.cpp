#include "document/text_balance.h"

#include <cstddef>
#include <string>

#include "document/subtitle_writer.h"
#include "document/text_utils.h"

namespace tle {
namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Byte length of the first character of a valid UTF-8 text.
size_t FirstCharLength(std::string_view text) {
    size_t n = 1;
    while (n < text.size() && IsContinuation(text[n]))
        ++n;
    return n;
}

// Byte offset of the last character of a valid, non-empty UTF-8 text.
size_t LastCharStart(std::string_view text) {
    size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(text[i]))
        --i;
    return i;
}

// At least two whole characters, and bytes we can cut between characters without loss.
bool CanGiveOne(std::string_view text) {
    return IsValidUtf8(text) && !text.empty() && FirstCharLength(text) < text.size();
}

bool SingleLine(const TSub& s) {
    return s.IndexBegin == s.IndexEnd;
}

// Both subtitles exist and, in ASS/SSA, each stands for exactly one file line.
bool Balanceable(const Document& doc, int c) {
    if (c < 1 || c >= static_cast<int>(doc.Subs.size())) return false;
    if (doc.SubFormat == kSrt) return true;
    return SingleLine(doc.Subs[static_cast<size_t>(c)]) && SingleLine(doc.Subs[static_cast<size_t>(c - 1)]);
}

// The subtitle's text goes to its file line, which is written in the edited layer's line form.
void CarryText(Document& doc, size_t i) {
    TSub& sub = doc.Subs[i];
    sub.Changed = true;
    if (doc.SubFormat == kSrt) return;
    if (i < doc.SubsAsLoaded.size()) doc.SubsAsLoaded[i].Dialogue = sub.Dialogue;
    if (sub.IndexBegin < 0 || static_cast<size_t>(sub.IndexBegin) >= doc.LayerLines.size()) return;
    TOriginal& line = doc.LayerLines[static_cast<size_t>(sub.IndexBegin)];
    line.Dialogue = sub.Dialogue;
    line.Original = EditedLayerLine(line, doc.EditedLayer);
}

void Finish(Document& doc, int c) {
    CarryText(doc, static_cast<size_t>(c - 1));
    CarryText(doc, static_cast<size_t>(c));
    doc.SubsDirty = true;
}

}  // namespace

bool Put1(Document& doc, int c) {
    if (!Balanceable(doc, c)) return false;
    SharedText& from = doc.Subs[static_cast<size_t>(c)].Dialogue;
    if (!CanGiveOne(from)) return false;
    const size_t n = FirstCharLength(from);
    doc.Subs[static_cast<size_t>(c - 1)].Dialogue += from.substr(0, n);
    from = from.Piece(n, from.size() - n);
    Finish(doc, c);
    return true;
}

bool Get1(Document& doc, int c) {
    if (!Balanceable(doc, c)) return false;
    SharedText& from = doc.Subs[static_cast<size_t>(c - 1)].Dialogue;
    if (!CanGiveOne(from)) return false;
    const size_t at = LastCharStart(from);
    SharedText& to = doc.Subs[static_cast<size_t>(c)].Dialogue;
    to = std::string(from.substr(at)) + to;
    from = from.Piece(0, at);
    Finish(doc, c);
    return true;
}

}  // namespace tle
