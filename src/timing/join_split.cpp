#include <algorithm>

#include "document/subtitle_writer.h"
#include "document/text_file.h"
#include "document/text_utils.h"
#include "timing/shear_text.h"
#include "timing/timing_engine.h"

namespace tle {
namespace {

constexpr int64_t kMaxJoinGap = 500;      // points between the two subtitles a join accepts
constexpr size_t kMaxJoinedBytes = 1024;  // UTF-8 bytes of both texts together

}  // namespace

// Writes a join or split of SRT subtitles and reads the file again. A failed write keeps the edited
// document in memory, still dirty, rather than reading the old file over it, unless the write read
// another program's version of the file instead.
void TimingEngine::SaveSrtEdit() {
    const uint64_t loads = m_doc.LoadCount;
    if (!m_files.Save()) {
        CreatSelAndInd();
        if (m_doc.LoadCount == loads) m_doc.SubsDirty = true;
        m_change.Redraw(true);
        return;
    }
    ReloadAfterRewrite();
}

// Rewrites the layer after a join or split of its lines and reads the file again. A failed write
// puts the lines back as they were (KEPT), unless it read another program's version instead.
void TimingEngine::RewriteLayerEdit(const std::vector<TOriginal>& kept) {
    const uint64_t loads = m_doc.LoadCount;
    if (!LayerRewrite()) {
        if (m_doc.LoadCount == loads) m_doc.LayerLines = kept;
        return;
    }
    ReloadAfterRewrite();
}

void TimingEngine::Joint(int /*index*/) {
    const int c = m_timeline.CursorSub;
    if (!IsCovered(m_timeline.WavSelect, m_place.PlayPos / 10) || c < 1 || c >= Count()) return;
    const TSub& prev = m_doc.Subs[static_cast<size_t>(c) - 1];
    const TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    if (!m_place.ShiftHeld && int64_t{cur.TimeIn} - prev.TimeOut > kMaxJoinGap) return;
    if (prev.Dialogue.size() + cur.Dialogue.size() > kMaxJoinedBytes) return;
    const bool layered = m_doc.SubFormat != kSrt;
    if (layered && (cur.IndexBegin != cur.IndexEnd || prev.IndexBegin != prev.IndexEnd)) return;
    if (layered) {
        JointLayer(c);
    } else {
        JointSrt(c, prev.Dialogue + (m_place.ShiftHeld ? "" : "\\N") + cur.Dialogue);
    }
    ClampToMediaEnd();
}

void TimingEngine::JointSrt(int c, const std::string& text) {
    TSub& prev = m_doc.Subs[static_cast<size_t>(c) - 1];
    prev.IndexEnd = m_doc.Subs[static_cast<size_t>(c)].IndexEnd;
    prev.TimeOut = m_doc.Subs[static_cast<size_t>(c)].TimeOut;
    prev.Dialogue = text;
    prev.Changed = true;
    m_doc.Subs.erase(m_doc.Subs.begin() + c);
    SaveSrtEdit();
}

// The file lines of both subtitles become one line: texts with their override blocks, joined.
void TimingEngine::JointLayer(int c) {
    if (!SyncLayerLines()) return;
    const std::vector<TOriginal> kept = m_doc.LayerLines;
    const auto h = static_cast<size_t>(m_doc.Subs[static_cast<size_t>(c) - 1].IndexBegin);
    const auto i = static_cast<size_t>(m_doc.Subs[static_cast<size_t>(c)].IndexEnd);
    if (h >= m_doc.LayerLines.size() || i >= m_doc.LayerLines.size() || h == i) return;
    TOriginal& line = m_doc.LayerLines[h];
    line.Dialogue += (m_place.ShiftHeld ? "" : "\\N") + m_doc.LayerLines[i].Dialogue;
    line.TimeOut = m_doc.LayerLines[i].TimeOut;
    line.Original = EditedLayerLine(line, m_doc.EditedLayer);
    m_doc.LayerLines.erase(m_doc.LayerLines.begin() + static_cast<long>(i));
    RewriteLayerEdit(kept);
}

void TimingEngine::Shear(int /*index*/) {
    const int c = m_timeline.CursorSub;
    if (!IsCovered(m_timeline.WavSelect, m_place.PlayPos / 10) || !Valid(c)) return;
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    const Centis m = MinDuration();
    if (cur.Dialogue.size() < 4 || int64_t{cur.TimeOut} - cur.TimeIn < 2 * int64_t{m} + 60) return;
    const bool layered = m_doc.SubFormat != kSrt;
    if (layered && cur.IndexBegin != cur.IndexEnd) {
        // A subtitle merged from several lines is not split; the file is written and read again.
        if (SyncLayerLines() && LayerRewrite()) {
            ReloadAfterRewrite();
            ClampToMediaEnd();
        }
        return;
    }
    const std::u16string cleaned = CleanSplitText(Utf8ToUtf16(cur.Dialogue));
    if (cleaned.empty()) return;  // nothing but line breaks and spaces: nothing to divide
    cur.Dialogue = Utf16ToUtf8(cleaned);
    const SplitParts parts = ChooseSplit(cleaned, !layered);
    const int64_t dur = int64_t{cur.TimeOut} - cur.TimeIn;
    int64_t split = static_cast<int64_t>(parts.firstUnits) * dur /
                    static_cast<int64_t>(parts.firstUnits + parts.secondUnits);
    split = std::min(std::max<int64_t>(split, m), dur - m - 4);
    const std::string first = Utf16ToUtf8(parts.first);
    const std::string second = Utf16ToUtf8(parts.second);
    if (layered) {
        ShearLayer(c, first, second, static_cast<Centis>(split));
    } else {
        ShearSrt(c, first, second, static_cast<Centis>(split));
    }
    ClampToMediaEnd();
}

void TimingEngine::ShearSrt(int c, const std::string& first, const std::string& second, Centis m) {
    TSub tail = m_doc.Subs[static_cast<size_t>(c)];
    TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    tail.TimeIn = cur.TimeIn + m + 4;
    tail.Dialogue = second;
    tail.Changed = true;
    cur.TimeOut = cur.TimeIn + m;
    cur.Dialogue = first;
    cur.Changed = true;
    m_doc.Subs.insert(m_doc.Subs.begin() + c + 1, tail);
    SaveSrtEdit();
}

void TimingEngine::ShearLayer(int c, const std::string& first, const std::string& second, Centis m) {
    if (!SyncLayerLines()) return;
    const std::vector<TOriginal> kept = m_doc.LayerLines;
    const TSub& cur = m_doc.Subs[static_cast<size_t>(c)];
    const auto h = static_cast<size_t>(cur.IndexBegin);
    if (h >= m_doc.LayerLines.size()) return;
    TOriginal tail = m_doc.LayerLines[h];
    TOriginal& line = m_doc.LayerLines[h];
    line.TimeOut = cur.TimeIn + m;
    line.Dialogue = first;
    line.Original = EditedLayerLine(line, m_doc.EditedLayer);
    // The new line's place at the end of the layer does not matter: the load sorts by time. Its
    // index counts as later in the file than every line read, so among equal in-points it goes last.
    tail.index = static_cast<int32_t>(m_doc.FileLines.size());
    tail.TimeIn = cur.TimeIn + m + 4;
    tail.TimeOut = cur.TimeOut;
    tail.Dialogue = second;
    tail.Original = EditedLayerLine(tail, m_doc.EditedLayer);
    m_doc.LayerLines.push_back(tail);
    RewriteLayerEdit(kept);
}

// Carries the timings edited since the last write into the file lines, as a write would, so that a
// rewrite of the layer loses none of them. Before the first write of an opened file the real save
// runs instead, so that the file as opened is kept as its backup first.
bool TimingEngine::SyncLayerLines() {
    if (m_doc.BackupPending) return m_files.Save();
    CarryTimingBack(m_doc);
    return true;
}

// Every line outside the edited layer, then the edited layer's lines and the lines after the last
// dialogue line, written as UTF-8 with the mark: the order a save gives them.
bool TimingEngine::LayerRewrite() {
    return m_files.Rewrite();
}

void TimingEngine::ReloadAfterRewrite() {
    m_files.Load(m_settings.EditLayer);
    m_change.Redraw(true);
    m_change.Edges = true;
}

}  // namespace tle
