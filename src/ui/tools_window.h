#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace tle {

// A line edit that says when the focus comes or goes (the dictation field: either makes its text
// savable).
class FocusLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    FocusLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

signals:
    void focusChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The tool window "塔维克工具": aligning, frame rate, text import and export, dictation. The buttons
// act once the tools are wired; until then they stay disabled.
class ToolsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ToolsWindow(QWidget* parent);

    QTabWidget* PageControlTools;
    // 对齐
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QSlider* TrackBarAutoAdj;
    QLabel* LabelAutoAdj;
    QPushButton* ButtonAutoAdjBegin;
    QLineEdit* InputStep;
    QLabel* LabelS;
    QPushButton* ButtonSkipR;
    QPushButton* ButtonSkipB;
    QPushButton* ButtonAutoTime;  // the parked lines placed onto the speech
    QLabel* LabelAutoTime;        // its progress, then its outcome
    // 帧率
    QLineEdit* EditConvert;
    QPushButton* ButtonConvert;
    QLabel* Label2;
    // 导入导出分割转换
    QPushButton* ButtonSaveAsTxt;
    QPushButton* ButtonSave2L;
    QPushButton* ButtonReLoadTxt;
    QPushButton* ButtonSaveAs;
    QLabel* Label24;
    QPushButton* ButtonCutVideo;
    // 听写
    QLabel* LabelSubCurr;
    FocusLineEdit* EditSub;
    QLabel* Label1;
    QPushButton* ButtonSaveSub;
    QPushButton* ButtonCloseTool;
    QPushButton* ButtonPreSub;
    QPushButton* ButtonNextSub;
    QCheckBox* CheckBoxEnter1;
    QCheckBox* CheckBoxEnter2;
    QCheckBox* CheckBoxEnter3;
    QCheckBox* CheckBoxEnter4;
    // 检查
    QLabel* LabelCheckSummary;
    QPushButton* ButtonFixTiming;
    QPlainTextEdit* MemoUnfixed;

    // Asked first when Esc or the close box would close the window: answering true (long work was
    // running and has been asked to stop) keeps the window open.
    std::function<bool()> StopWork;
    void reject() override;

    void TrackBarAutoAdjChange();
    // Shows one face of the "对齐" tab: the magnet alignment, or the shift by whole seconds.
    void ShowAlignFace(bool magnets);

private:
    QWidget* BuildAlignTab();
    QWidget* BuildRateTab();
    QWidget* BuildTextTab();
    QWidget* BuildDictationTab();
    QWidget* BuildCheckTab();
};

}  // namespace tle
