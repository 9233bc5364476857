#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "timing/quality_check.h"
#include "timing/timeline.h"

namespace tle {

// The columns of the list of every line.
enum class LineColumn { kNumber, kIn, kOut, kDuration, kSpeed, kText, kProblems };
inline constexpr int kLineColumns = 7;
// "序号", "入点", "出点", "时长", "语速", "文本", "问题".
const char* LineColumnTitle(LineColumn column);

// A problem as the list names it: "间隔 1<2帧", "语速 21.4>17".
std::string ProblemText(const Problem& problem);

// One cell as the list shows it; WARN paints it in the warning colour.
struct LineCell {
    std::string Text;
    bool Warn = false;
    bool operator==(const LineCell&) const = default;
};

// What changed in the list since it last looked: every row (the lines were read again, joined or
// split), or some ranges of rows; and where the focus went.
struct LineListChange {
    bool Reset = false;
    std::vector<std::pair<int, int>> Rows;  // first..last, ascending, not touching
    bool FocusMoved = false;
    int Focus = -1;
    bool Empty() const { return !Reset && Rows.empty() && !FocusMoved; }
};

// The list of every line: its cells are read from the document when the window asks for them, so
// that 20,000 lines cost nothing until they scroll into view. It remembers what it showed of each
// line, and after an edit finds the rows that changed.
class LineList {
public:
    LineList(const Document& doc, const Timeline& timeline) : m_doc(doc), m_timeline(timeline) {}

    // The reading-speed limits, and the quality check's problems (after each autosave).
    void SetLimits(const ReadingSpeedLimits& limits);
    void SetProblems(const std::vector<Problem>& problems);

    int RowCount() const { return static_cast<int>(m_doc.Subs.size()); }
    LineCell Cell(int row, LineColumn column) const;
    // The problems of ROW as the list names them: "过短 0.5秒 / 间隔 1帧".
    std::string ProblemsText(int row) const;
    // The subtitle in focus: the one under the play cursor, else the current one.
    int FocusRow() const;

    // The document may have changed (an edit, an undo, a load): the next Update compares.
    void MarkChanged() { m_changed = true; }
    // Since the last Update. Cheap when nothing was marked: the row count and the focus only.
    LineListChange Update();

private:
    struct Shown {
        Centis In = 0;
        Centis Out = 0;
        SharedText Text;
        uint8_t Problems = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown ShownOf(int row) const;
    uint8_t ProblemMask(int row) const;
    void Snapshot();

    const Document& m_doc;
    const Timeline& m_timeline;
    ReadingSpeedLimits m_limits;
    std::vector<Problem> m_problems;       // in row order
    std::vector<uint32_t> m_firstProblem;  // per row: index of its first problem in m_problems
    std::vector<Shown> m_shown;
    bool m_changed = true;
    int m_focus = -1;
};

}  // namespace tle
