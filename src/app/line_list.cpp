/*
 * Turns the document's subtitles into table cells on request and works out which rows a view must
 * draw again. A snapshot keeps the times, text and problem kinds last reported for each row.
 * Setters and edits only mark the list as changed; the next Update compares the rows with the
 * snapshot and reports ranges, or a reset when the row counts differ. Problems are sorted by row
 * beside a table of starting points, so a row finds its own without a search.
 */
#include "app/line_list.h"

#include <algorithm>
#include <cstdio>

#include "document/time_codes.h"
#include "timing/reading_speed.h"

namespace tle {
namespace {

// With a single placeholder B goes unused, since printf ignores surplus arguments; callers then
// pass 0.
std::string Format(const char* format, double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

std::string ProblemText(const Problem& p) {
    const std::string label(ProblemKindLabel(p.Kind));
    switch (p.Kind) {
        case ProblemKind::kReadingSpeed:
            return label + Format(" %.1f>%g", p.Value, p.Limit);
        case ProblemKind::kTooShort:
            return label + Format(" %.2f<%g秒", p.Value, p.Limit);
        case ProblemKind::kTooLong:
            return label + Format(" %.2f>%g秒", p.Value, p.Limit);
        case ProblemKind::kGap:
            return label + Format(" %g<%g帧", p.Value, p.Limit);
        // The sign is printed for positive values too: 2 at the in-point ends in "入点差+2帧".
        case ProblemKind::kShotChange:
            return label + (p.End == PointEnd::kIn ? " 入点" : " 出点") + Format("差%+g帧", p.Value, 0);
    }
    return label;
}

const char* LineColumnTitle(LineColumn column) {
    switch (column) {
        case LineColumn::kNumber:
            return "序号";
        case LineColumn::kIn:
            return "入点";
        case LineColumn::kOut:
            return "出点";
        case LineColumn::kDuration:
            return "时长";
        case LineColumn::kSpeed:
            return "语速";
        case LineColumn::kText:
            return "文本";
        case LineColumn::kProblems:
            return "问题";
    }
    return "";
}

void LineList::SetLimits(const ReadingSpeedLimits& limits) {
    if (limits.Latin == m_limits.Latin && limits.Cjk == m_limits.Cjk) return;
    m_limits = limits;
    // Every speed may change colour: the rows are all told.
    m_shown.clear();
    m_changed = true;
}

void LineList::SetProblems(const std::vector<Problem>& problems) {
    m_problems = problems;
    // Stable, so that the problems of one row keep the order they were given in.
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const Problem& a, const Problem& b) { return a.Index < b.Index; });
    // One entry more than there are rows, with the problem count as end mark: the fill below reads
    // row + 1 for the last row too.
    m_firstProblem.assign(m_doc.Subs.size() + 1, static_cast<uint32_t>(m_problems.size()));
    // Walked backwards so that a row's lowest index is written last and stays. With three rows and
    // problems on rows 0, 2 and 2, the table goes from {3,3,3,3} to {0,3,1,3}, and the fill below
    // makes it {0,1,1,3}.
    for (size_t k = m_problems.size(); k-- > 0;) {
        const auto row = static_cast<size_t>(m_problems[k].Index);
        if (row < m_doc.Subs.size()) m_firstProblem[row] = static_cast<uint32_t>(k);
    }
    // A row without problems starts where the next row's start.
    for (size_t row = m_doc.Subs.size(); row-- > 0;)
        m_firstProblem[row] = std::min(m_firstProblem[row], m_firstProblem[row + 1]);
    m_changed = true;
}

std::string LineList::ProblemsText(int row) const {
    std::string text;
    const auto r = static_cast<size_t>(row);
    if (r + 1 >= m_firstProblem.size()) return text;
    for (uint32_t k = m_firstProblem[r]; k < m_problems.size() && m_problems[k].Index == row; ++k) {
        if (!text.empty()) text += "、";
        text += ProblemText(m_problems[k]);
    }
    return text;
}

LineCell LineList::Cell(int row, LineColumn column) const {
    if (row < 0 || row >= RowCount()) return {};
    const TSub& s = m_doc.Subs[static_cast<size_t>(row)];
    switch (column) {
        case LineColumn::kNumber:
            return {std::to_string(row + 1)};
        case LineColumn::kIn:
            return {IntToTimeAssStr(s.TimeIn)};
        case LineColumn::kOut:
            return {IntToTimeAssStr(s.TimeOut)};
        case LineColumn::kDuration:
            return {Format("%.2f", (s.TimeOut - s.TimeIn) / 100.0, 0)};
        case LineColumn::kSpeed: {
            const ReadingSpeed speed = ReadingSpeedOf(s, m_limits);
            return {Format("%.1f", speed.Cps, 0), speed.Over()};
        }
        case LineColumn::kText:
            return {std::string(s.Dialogue.View())};
        case LineColumn::kProblems: {
            std::string text = ProblemsText(row);
            // Settled before the text is moved into the cell, after which it could no longer be
            // asked.
            const bool warn = !text.empty();
            return {std::move(text), warn};
        }
    }
    return {};
}

// An index outside the present rows is passed over: with 10 rows, a CursorSub of 12 and a SubCurr
// of 4 give 4.
int LineList::FocusRow() const {
    const int rows = RowCount();
    if (m_timeline.CursorSub >= 0 && m_timeline.CursorSub < rows) return m_timeline.CursorSub;
    if (m_doc.SubCurr >= 0 && m_doc.SubCurr < rows) return m_doc.SubCurr;
    return -1;
}

// Packs the kinds found on a row into bits, so that Update compares them as one number. A kind's
// value has to stay below 8 to fit.
uint8_t LineList::ProblemMask(int row) const {
    uint8_t mask = 0;
    const auto r = static_cast<size_t>(row);
    if (r + 1 < m_firstProblem.size()) {
        for (uint32_t k = m_firstProblem[r]; k < m_problems.size() && m_problems[k].Index == row; ++k)
            mask |= static_cast<uint8_t>(1u << static_cast<int>(m_problems[k].Kind));
    }
    return mask;
}

LineList::Shown LineList::ShownOf(int row) const {
    const TSub& s = m_doc.Subs[static_cast<size_t>(row)];
    return Shown{s.TimeIn, s.TimeOut, s.Dialogue, ProblemMask(row)};
}

void LineList::Snapshot() {
    m_shown.resize(m_doc.Subs.size());
    for (int row = 0; row < RowCount(); ++row)
        m_shown[static_cast<size_t>(row)] = ShownOf(row);
}

LineListChange LineList::Update() {
    LineListChange change;
    const int focus = FocusRow();
    if (focus != m_focus) {
        m_focus = focus;
        change.FocusMoved = true;
    }
    change.Focus = m_focus;
    // SetLimits empties the snapshot to get here. A problem table built for another row count is
    // dropped too, since its indices belong to the old rows.
    if (m_shown.size() != m_doc.Subs.size()) {
        // Lines read again, joined or split (or the limits changed): every row anew.
        if (m_firstProblem.size() != m_doc.Subs.size() + 1) SetProblems({});
        Snapshot();
        m_changed = false;
        change.Reset = true;
        return change;
    }
    if (!m_changed) return change;
    m_changed = false;
    // Compared in place: nothing is copied for the rows that stayed.
    for (int row = 0; row < RowCount(); ++row) {
        const TSub& s = m_doc.Subs[static_cast<size_t>(row)];
        Shown& was = m_shown[static_cast<size_t>(row)];
        if (s.TimeIn == was.In && s.TimeOut == was.Out && ProblemMask(row) == was.Problems &&
            s.Dialogue == was.Text)
            continue;
        was = ShownOf(row);
        // Rows come in ascending order, so only the last range can grow: changed rows 3, 4 and 7
        // give (3,4) and (7,7).
        if (!change.Rows.empty() && change.Rows.back().second + 1 == row) {
            change.Rows.back().second = row;
        } else {
            change.Rows.emplace_back(row, row);
        }
    }
    return change;
}

}  // namespace tle
