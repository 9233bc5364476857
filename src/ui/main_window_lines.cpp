// The list of every line beside the main window, and the reading speed under the clock.
#include <QInputDialog>
#include <QLabel>
#include <QTableView>

#include "ui/form_look.h"
#include "ui/line_list_window.h"
#include "ui/main_window.h"
#include "ui/picture.h"

namespace tle {

void TForm1::BuildLineList() {
    Editor& e = *m_editor;
    m_lineList = new LineListWindow(e.Lines(), this);
    connect(ImageList, &Picture::clicked, this, [&e] { e.ImageListClick(); });
    connect(m_lineList, &LineListWindow::rowClicked, this, [&e](int row) { e.LineListClick(row); });
    // The editing box runs modally: it opens once the click has been handled.
    connect(m_lineList, &LineListWindow::rowDoubleClicked, this,
            [this](int row) { QTimer::singleShot(0, this, [this, row] { EditLineText(row); }); });
}

void TForm1::ApplyLineList(const FormView& v) {
    if (m_lineList == nullptr || m_lineList->isVisible() == v.LineListShown) return;
    if (v.LineListShown) {
        m_lineList->PlaceBeside(*this);
        m_lineList->show();
    } else {
        m_lineList->hide();
    }
}

// The text is edited in a box of its own: while it is open the keys write text, not commands.
void TForm1::EditLineText(int row) {
    const auto text = m_editor->LineListEditText(row);
    if (!text) return;
    QInputDialog box(m_lineList);
    box.setWindowTitle(QStringLiteral("修改字幕"));
    box.setLabelText(QStringLiteral("第%1条：").arg(row + 1));
    box.setTextValue(QString::fromStdString(*text));
    box.resize(560, box.sizeHint().height());
    if (box.exec() == QDialog::Accepted) m_editor->LineListTextEdited(row, box.textValue().toStdString());
}

void TForm1::ShowReadingSpeed(const std::string& text, bool warn) {
    LabelReadingSpeed->setText(QString::fromStdString(text));
    SetForeground(LabelReadingSpeed, warn ? QColor(255, 110, 70) : QColor(150, 150, 150));
}

void TForm1::ShowLineList(const LineListChange& change) {
    if (m_lineList != nullptr) m_lineList->ShowChange(change);
}

}  // namespace tle
