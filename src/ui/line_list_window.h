#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "app/line_list.h"

class QTableView;

namespace tle {

// The rows of the list of every line, read from the editor's LineList when the view asks: only the
// rows in sight are ever formatted, and an edit repaints only the rows it changed.
class LineListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    LineListModel(const LineList& lines, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows the change names are shown again; every row after a reset.
    void Apply(const LineListChange& change);
    int Focus() const { return m_focus; }

private:
    const LineList& m_lines;
    int m_rows = 0;
    int m_focus = -1;
};

// The window "字幕列表" beside the main window. It never takes the keyboard: keys go on to the
// main window while the pointer plays the film; a click jumps to a line, a double-click asks to edit
// its text.
class LineListWindow final : public QWidget {
    Q_OBJECT
public:
    LineListWindow(const LineList& lines, QWidget* mainWindow);

    LineListModel& Model() { return *m_model; }
    QTableView* View;

    // Rows shown again and the focus followed.
    void ShowChange(const LineListChange& change);
    // Beside the main window on its first showing: to its right where the screen has room.
    void PlaceBeside(const QWidget& mainWindow);

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    LineListModel* m_model;
    bool m_placed = false;
};

}  // namespace tle
