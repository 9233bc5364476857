// The tool window's controls hand their events to the editor; what they then show comes back
// through the state view (ApplyTools).
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include "ui/main_window.h"
#include "ui/tools_window.h"

namespace tle {

// Most connections pass the event straight to one editor method. The lambdas keep references to
// the editor and the tool window themselves, so both must live as long as these connections. Call
// this once: lambda connections are not recognised as duplicates, and a second round would send
// each click to the editor twice.
void TForm1::ConnectTools() {
    Editor& e = *m_editor;
    ToolsWindow& t = *m_tools;
    const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };

    // currentChanged also fires when code switches the tab, so ApplyTools blocks the signals while
    // it sets the index. Shift is read at the moment of the change.
    connect(t.PageControlTools, &QTabWidget::currentChanged, this,
            [this, &e](int tab) { e.ToolsTabShown(tab, KeysHeld().Shift); });
    // 对齐 and 帧率
    connect(t.RadioButton1, &QRadioButton::clicked, this, [&e] { e.AlignOptionClick(true); });
    connect(t.RadioButton2, &QRadioButton::clicked, this, [&e] { e.AlignOptionClick(false); });
    // valueChanged reports moves made by code as well as by the user, and ApplyTools therefore
    // blocks the slider while it writes the position.
    connect(t.TrackBarAutoAdj, &QSlider::valueChanged, this,
            [&e](int position) { e.TrackBarAutoAdjChange(position); });
    // textEdited fires for typing but not for setText, so a text that ApplyTools writes does not
    // come back to the editor as input.
    connect(t.InputStep, &QLineEdit::textEdited, this,
            [&e](const QString& s) { e.InputStepChange(s.toStdString()); });
    connect(t.EditConvert, &QLineEdit::textEdited, this,
            [&e](const QString& s) { e.EditConvertChange(s.toStdString()); });
    connect(t.ButtonAutoAdjBegin, &QPushButton::clicked, this, [&e] { e.ButtonAutoAdjBeginClick(); });
    connect(t.ButtonSkipB, &QPushButton::clicked, this, [&e] { e.ButtonSkipBClick(); });
    connect(t.ButtonSkipR, &QPushButton::clicked, this, [&e] { e.ButtonSkipRClick(); });
    connect(t.ButtonConvert, &QPushButton::clicked, this, [&e] { e.ButtonConvertClick(); });
    connect(t.ButtonAutoTime, &QPushButton::clicked, this, [&e] { e.ButtonAutoTimeClick(); });
    // The result tells the caller whether there was work to stop: false leaves everything as it
    // was, true means StopAutoTiming has been called.
    t.StopWork = [&e] {
        if (!e.AutoTiming()) return false;
        e.StopAutoTiming();
        return true;
    };
    // 导入导出分割转换
    connect(t.ButtonSaveAsTxt, &QPushButton::clicked, this, [&e] { e.ButtonSaveAsTxtClick(); });
    connect(t.ButtonSave2L, &QPushButton::clicked, this, [&e] { e.ButtonSave2LClick(); });
    // A cancelled dialog returns an empty path, which is handed on too, so ButtonReLoadTxtClick
    // has to cope with an empty string.
    connect(t.ButtonReLoadTxt, &QPushButton::clicked, this, [this, &e] {
        const QString path = QFileDialog::getOpenFileName(m_tools, QStringLiteral("重装修订TXT"), QString(),
                                                          QStringLiteral("文本文件 (*.txt)"));
        e.ButtonReLoadTxtClick(path.toStdString());
    });
    connect(t.ButtonSaveAs, &QPushButton::clicked, this, [&e] { e.ButtonSaveAsClick(); });
    connect(t.ButtonCutVideo, &QPushButton::clicked, this, [&e] { e.ButtonCutVideoClick(); });
    // 听写
    connect(t.EditSub, &QLineEdit::textEdited, this, [&e] { e.EditSubTouched(); });
    // The helper text is a local of this function and must be captured by copy. The field and the
    // four boxes are read when Enter is pressed, not when the connection is made.
    connect(t.EditSub, &QLineEdit::returnPressed, this, [&e, &t, text] {
        const EnterBoxes boxes{t.CheckBoxEnter1->isChecked(), t.CheckBoxEnter2->isChecked(),
                               t.CheckBoxEnter3->isChecked(), t.CheckBoxEnter4->isChecked()};
        e.EditSubEnterKey(text(t.EditSub), boxes);
    });
    // Focus entering or leaving the dictation field makes its text savable, as typing does.
    connect(t.EditSub, &FocusLineEdit::focusChanged, this, [&e] { e.EditSubTouched(); });
    connect(t.ButtonSaveSub, &QPushButton::clicked, this,
            [&e, &t, text] { e.ButtonSaveSubClick(text(t.EditSub)); });
    connect(t.ButtonPreSub, &QPushButton::clicked, this, [&e] { e.ButtonPreSubClick(); });
    connect(t.ButtonNextSub, &QPushButton::clicked, this, [&e] { e.ButtonNextSubClick(); });
    // 检查
    connect(t.ButtonFixTiming, &QPushButton::clicked, this, [&e] { e.ButtonFixTimingClick(); });
}

}  // namespace tle
