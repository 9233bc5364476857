/*
 * Presents the list of lines as a table whose cells are read on demand. The model keeps only a row
 * count and the focused row; texts and warnings come from the LineList at each data call. A change
 * enters through ShowChange, which has the model announce it to the view before scrolling to the
 * focus. Clicks leave as signals carrying the row.
 */
#include "ui/line_list_window.h"

#include <algorithm>

#include <QColor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace tle {

// LINES is held by reference and must outlive the model. The row count is a copy that moves on
// only inside a reset.
LineListModel::LineListModel(const LineList& lines, QObject* parent)
    : QAbstractTableModel(parent), m_lines(lines), m_rows(lines.RowCount()) {}

int LineListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int LineListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLineColumns;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // The list can shrink before Apply has run, so the row is checked against the list itself and
    // not against m_rows.
    if (!index.isValid() || row >= m_lines.RowCount()) return {};
    const auto column = static_cast<LineColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(m_lines.Cell(row, column).Text);
        case Qt::ToolTipRole:
            // A text or a list of problems too long for its column is read whole here.
            if (column == LineColumn::kText || column == LineColumn::kProblems)
                return QString::fromStdString(m_lines.Cell(row, column).Text);
            return {};
        case Qt::ForegroundRole:
            // An empty variant leaves the colour to the view.
            if (column == LineColumn::kSpeed || column == LineColumn::kProblems)
                return m_lines.Cell(row, column).Warn ? QColor(255, 110, 70) : QVariant();
            return {};
        case Qt::BackgroundRole:
            return row == m_focus ? QColor(58, 82, 120) : QVariant();
        case Qt::TextAlignmentRole:
            return column == LineColumn::kText || column == LineColumn::kProblems
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant LineListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kLineColumns)
        return {};
    return QString::fromUtf8(LineColumnTitle(static_cast<LineColumn>(section)));
}

void LineListModel::Apply(const LineListChange& change) {
    const int was = m_focus;
    m_focus = change.Focus;
    // A differing row count forces a reset even when the change does not ask for one, as
    // dataChanged cannot add or remove rows. The count is taken between begin and end because
    // rowCount answers from it.
    if (change.Reset || m_rows != m_lines.RowCount()) {
        beginResetModel();
        m_rows = m_lines.RowCount();
        endResetModel();
        return;
    }
    // Both ends are included: the pair 3, 5 repaints rows 3, 4 and 5.
    for (const auto& [first, last] : change.Rows)
        emit dataChanged(index(first, 0), index(last, kLineColumns - 1));
    if (change.FocusMoved) {
        // The row losing the highlight is repainted as well as the one gaining it. No focus is -1,
        // and that or an index past the end is skipped.
        for (const int row : {was, m_focus}) {
            if (row >= 0 && row < m_rows)
                emit dataChanged(index(row, 0), index(row, kLineColumns - 1), {Qt::BackgroundRole});
        }
    }
}

LineListWindow::LineListWindow(const LineList& lines, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("LineListWindow"));
    setWindowTitle(QStringLiteral("字幕列表"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_model = new LineListModel(lines, this);
    View = new QTableView(this);
    View->setObjectName(QStringLiteral("LineListView"));
    View->setModel(m_model);
    View->setFocusPolicy(Qt::NoFocus);
    View->setSelectionMode(QAbstractItemView::NoSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->setWordWrap(false);
    View->setTextElideMode(Qt::ElideRight);
    View->verticalHeader()->hide();
    // Fixed heights and widths: nothing is measured over all the rows.
    View->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    View->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The text takes what the window's width leaves.
    QHeaderView* header = View->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The text column's entry does not last, since that column is set to stretch below.
    const int widths[kLineColumns] = {48, 78, 78, 44, 44, 300, 150};
    for (int c = 0; c < kLineColumns; ++c)
        View->setColumnWidth(c, widths[c]);
    header->setSectionResizeMode(static_cast<int>(LineColumn::kText), QHeaderView::Stretch);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(View);
    // A double-click sends rowClicked for its first click before rowDoubleClicked, so a receiver
    // of both signals sees the jump first.
    connect(View, &QTableView::clicked, this, [this](const QModelIndex& i) { emit rowClicked(i.row()); });
    connect(View, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowDoubleClicked(i.row()); });
    resize(800, 480);
}

void LineListWindow::ShowChange(const LineListChange& change) {
    m_model->Apply(change);
    // The model goes first so that the index is made against the current rows. EnsureVisible
    // leaves the table still when the focused row is already in sight.
    if ((change.FocusMoved || change.Reset) && m_model->Focus() >= 0)
        View->scrollTo(m_model->index(m_model->Focus(), 0), QAbstractItemView::EnsureVisible);
}

// On the side of the main window with more room, as wide as that room allows (at least 420).
void LineListWindow::PlaceBeside(const QWidget& mainWindow) {
    // Later calls leave the window wherever it has been moved.
    if (m_placed) return;
    m_placed = true;
    const QScreen* screen =
        mainWindow.screen() != nullptr ? mainWindow.screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QRect main = mainWindow.frameGeometry();
    const int right = free.right() - main.right();
    const int left = main.left() - free.left();
    // With a screen 1920 wide and the main window covering 100 to 1399, the right side has 520 and
    // the left 100, so the list is 520 wide and starts at 1400. With no room on either side it is
    // 420 wide and overlaps the main window.
    const int w = std::clamp(std::max(right, left), 420, 800);
    resize(w, std::clamp(main.height(), 240, std::max(240, free.height())));
    // QRect's right is the last pixel inside, hence the + 1 to reach the first one beyond it.
    const int x = right >= left ? std::min(main.right() + 1, free.right() + 1 - w)
                                : std::max(free.left(), main.left() - w);
    move(x, std::max(free.top(), main.top()));
}

}  // namespace tle
