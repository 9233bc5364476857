/*
 * Builds the tools dialog with its five tabs, one Build method for each. The connections made here
 * serve only the window itself: the two faces of the align tab, the caption of its slider, the
 * close button and the pair of Enter boxes that exclude each other. Apart from the close button,
 * the push buttons start disabled and have no action here. Closing through reject first asks
 * StopWork, when one is set.
 */
#include "ui/tools_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "files/settings.h"

namespace tle {

namespace {

// Every button starts disabled and has to be enabled once its work is possible. A null HINT leaves
// it without a tooltip.
QPushButton* Button(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    if (hint != nullptr) button->setToolTip(QString::fromUtf8(hint));
    button->setEnabled(false);
    return button;
}

// Word wrap lets long notes and results break into lines instead of widening the page.
QLabel* Label(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// The Enter boxes carry no words beside their buttons; the hint says what each makes Enter do.
QCheckBox* Check(const char* name, bool ticked, const char* hint, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    box->setToolTip(QString::fromUtf8(hint));
    return box;
}

}  // namespace

// Getting and losing focus send the same signal, so a listener has to find out which it was. It
// goes out before QLineEdit handles the event, and the base call must stay for the cursor and
// selection to work.
void FocusLineEdit::focusInEvent(QFocusEvent* event) {
    emit focusChanged();
    QLineEdit::focusInEvent(event);
}

void FocusLineEdit::focusOutEvent(QFocusEvent* event) {
    emit focusChanged();
    QLineEdit::focusOutEvent(event);
}

ToolsWindow::ToolsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ToolsWindow"));
    setWindowTitle(QStringLiteral("塔维克工具"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(430, 374);
    PageControlTools = new QTabWidget(this);
    PageControlTools->setObjectName(QStringLiteral("PageControlTools"));
    PageControlTools->setGeometry(48, 36, 430 - 2 * 48, 374 - 36 - 36);
    // The elements of a braced list are evaluated from left to right, so the pages are built in
    // the order in which they are shown.
    const std::pair<QWidget*, const char*> tabs[] = {{BuildAlignTab(), "对齐"},
                                                     {BuildRateTab(), "帧率"},
                                                     {BuildTextTab(), "导入导出分割转换"},
                                                     {BuildDictationTab(), "听写"},
                                                     {BuildCheckTab(), "检查"}};
    // The pages are named TabSheet21 to TabSheet25 in tab order; moving a tab changes the names of
    // those after it.
    int sheet = 21;
    for (const auto& [page, caption] : tabs) {
        page->setObjectName(QStringLiteral("TabSheet%1").arg(sheet++));
        PageControlTools->addTab(page, QString::fromUtf8(caption));
    }
}

// Escape and the window's close box end up here. If StopWork is set and returns true, the window
// stays open; otherwise it closes as usual.
void ToolsWindow::reject() {
    if (StopWork && StopWork()) return;
    QDialog::reject();
}

// What the check found after the last write, and the fix of its mechanical problems.
QWidget* ToolsWindow::BuildCheckTab() {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    LabelCheckSummary = Label("LabelCheckSummary", "", page);
    ButtonFixTiming =
        Button("ButtonFixTiming", "自动修正时轴",
               "加宽过近的间隔、把过短的字幕延长到空处、把镜头切换附近的出入点移到切换处；可以撤销", page);
    MemoUnfixed = new QPlainTextEdit(page);
    MemoUnfixed->setObjectName(QStringLiteral("MemoUnfixed"));
    // The user can select and copy the list but not edit it.
    MemoUnfixed->setReadOnly(true);
    box->addWidget(LabelCheckSummary);
    box->addWidget(ButtonFixTiming);
    // The stretch of 1 gives the list all the height that the summary and the button leave over.
    box->addWidget(MemoUnfixed, 1);
    return page;
}

// One page with two faces that share the grid. Rows 1 to 3 belong to aligning to magnets and rows
// 4 and 5 to shifting everything; ShowAlignFace shows one set and hides the other.
QWidget* ToolsWindow::BuildAlignTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    RadioButton1 = new QRadioButton(QStringLiteral("对齐磁石"), page);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("整体平移"), page);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton1->setChecked(true);
    TrackBarAutoAdj = new QSlider(Qt::Horizontal, page);
    TrackBarAutoAdj->setObjectName(QStringLiteral("TrackBarAutoAdj"));
    TrackBarAutoAdj->setRange(0, 9);
    // Set before the slider is connected, so the caption does not follow by itself; the call near
    // the end of this method writes it.
    TrackBarAutoAdj->setValue(1);
    TrackBarAutoAdj->setTickPosition(QSlider::TicksBelow);
    LabelAutoAdj = Label("LabelAutoAdj", "", page);
    ButtonAutoAdjBegin = Button("ButtonAutoAdjBegin", "时轴对齐到磁石", "备份留好了吗亲？", page);
    InputStep = new QLineEdit(QStringLiteral("0"), page);
    InputStep->setObjectName(QStringLiteral("InputStep"));
    // Digits only, without sign or decimal point: the direction comes from which of the two
    // buttons is pressed. An empty field passes as well.
    InputStep->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), page));
    LabelS = Label("LabelS", "秒", page);
    ButtonSkipR = Button("ButtonSkipR", "< 向前", "向前平移", page);
    ButtonSkipB = Button("ButtonSkipB", "向后 >", "向后平移", page);
    ButtonAutoTime = Button("ButtonAutoTime", "自动打轴", "把未定时的字幕自动放到语音上", page);
    LabelAutoTime = Label("LabelAutoTime", "", page);
    grid->addWidget(RadioButton1, 0, 0);
    grid->addWidget(RadioButton2, 0, 1);
    grid->addWidget(LabelAutoAdj, 1, 0, 1, 2);
    grid->addWidget(TrackBarAutoAdj, 2, 0, 1, 2);
    grid->addWidget(ButtonAutoAdjBegin, 3, 0, 1, 2);
    grid->addWidget(InputStep, 4, 0);
    grid->addWidget(LabelS, 4, 1);
    grid->addWidget(ButtonSkipR, 5, 0);
    grid->addWidget(ButtonSkipB, 5, 1);
    grid->addWidget(ButtonAutoTime, 6, 0, 1, 2);
    grid->addWidget(LabelAutoTime, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    connect(TrackBarAutoAdj, &QSlider::valueChanged, this, &ToolsWindow::TrackBarAutoAdjChange);
    // clicked comes only from the user, unlike toggled, so the setChecked calls in ShowAlignFace
    // do not lead back here.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { ShowAlignFace(true); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { ShowAlignFace(false); });
    TrackBarAutoAdjChange();
    // Hides the shift controls from the start, to match RadioButton1 being checked.
    ShowAlignFace(true);
    return page;
}

QWidget* ToolsWindow::BuildRateTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Has no validator, unlike InputStep, so it can hold any text and whoever reads it has to
    // check the number.
    EditConvert = new QLineEdit(QStringLiteral("1.00"), page);
    EditConvert->setObjectName(QStringLiteral("EditConvert"));
    EditConvert->setToolTip(QStringLiteral("调整幅度要小于50%"));
    ButtonConvert = Button("ButtonConvert", "转 换", nullptr, page);
    Label2 = Label("Label2", "注:弹性拖拽更为直观形象", page);
    grid->addWidget(new QLabel(QStringLiteral("倍率："), page), 0, 0);
    grid->addWidget(EditConvert, 0, 1);
    grid->addWidget(ButtonConvert, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* ToolsWindow::BuildTextTab() {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    ButtonSaveAsTxt = Button("ButtonSaveAsTxt", "导出TXT文本", "生成.txt在视频文件夹", page);
    ButtonSave2L = Button("ButtonSave2L", "双语分割导出", "生成.chs.txt和.eng.txt在视频文件夹", page);
    ButtonReLoadTxt = Button("ButtonReLoadTxt", "重装修订TXT", "重装txt覆盖目前的文本", page);
    ButtonSaveAs = Button("ButtonSaveAs", "转为SRT格式", "格式互换", page);
    Label24 = Label("Label24", "注：在没有字幕的情况下,与视频文件　　同名的txt能自动转换为ass。", page);
    ButtonCutVideo = Button("ButtonCutVideo", "剪视频片断", nullptr, page);
    // Stays in the layout below, where a hidden widget takes up no room.
    ButtonCutVideo->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonSaveAsTxt, ButtonSave2L, ButtonReLoadTxt,
                                                      ButtonSaveAs, Label24, ButtonCutVideo}) {
        box->addWidget(w);
    }
    box->addStretch();
    return page;
}

// Edits one subtitle at a time. Each tick box stands to the left of the button that Enter is to
// press for the user.
QWidget* ToolsWindow::BuildDictationTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    LabelSubCurr = Label("LabelSubCurr", "####", page);
    EditSub = new FocusLineEdit(QStringLiteral("当前字幕不可用"), page);
    EditSub->setObjectName(QStringLiteral("EditSub"));
    EditSub->setToolTip(QStringLiteral("回车自动点击下列钩选按钮"));
    // Disabled and filled with a notice until there is a subtitle to edit.
    EditSub->setEnabled(false);
    Label1 = Label("Label1", "注：在这里回车将自动点击下列钩选按钮", page);
    ButtonSaveSub = Button("ButtonSaveSub", "保　存", nullptr, page);
    ButtonCloseTool = Button("ButtonCloseTool", "关　闭", nullptr, page);
    // Button() left it disabled, but closing the window needs no subtitle.
    ButtonCloseTool->setEnabled(true);
    ButtonPreSub = Button("ButtonPreSub", "< 上一条　", nullptr, page);
    ButtonNextSub = Button("ButtonNextSub", "　下一条 >", nullptr, page);
    CheckBoxEnter1 = Check("CheckBoxEnter1", true, "回车保存", page);
    CheckBoxEnter2 = Check("CheckBoxEnter2", false, "回车关闭工具窗口", page);
    CheckBoxEnter3 = Check("CheckBoxEnter3", false, "回车跳到上一条", page);
    CheckBoxEnter4 = Check("CheckBoxEnter4", true, "回车跳到下一条", page);
    grid->addWidget(LabelSubCurr, 0, 0, 1, 4);
    grid->addWidget(EditSub, 1, 0, 1, 4);
    grid->addWidget(Label1, 2, 0, 1, 4);
    grid->addWidget(CheckBoxEnter1, 3, 0);
    grid->addWidget(ButtonSaveSub, 3, 1);
    grid->addWidget(CheckBoxEnter2, 3, 2);
    grid->addWidget(ButtonCloseTool, 3, 3);
    grid->addWidget(CheckBoxEnter3, 4, 0);
    grid->addWidget(ButtonPreSub, 4, 1);
    grid->addWidget(CheckBoxEnter4, 4, 2);
    grid->addWidget(ButtonNextSub, 4, 3);
    grid->setRowStretch(5, 1);
    connect(ButtonCloseTool, &QPushButton::clicked, this, &QDialog::accept);
    // Enter never steps both ways.
    connect(CheckBoxEnter3, &QCheckBox::clicked, this, [this](bool on) {
        // setChecked emits no clicked, so the two handlers cannot set each other off. Unticking
        // does nothing to the other box, so both may be off.
        if (on) CheckBoxEnter4->setChecked(false);
    });
    connect(CheckBoxEnter4, &QCheckBox::clicked, this, [this](bool on) {
        if (on) CheckBoxEnter3->setChecked(false);
    });
    return page;
}

// Called by the slider's changes and once by BuildAlignTab for the first caption.
void ToolsWindow::TrackBarAutoAdjChange() {
    LabelAutoAdj->setText(QString::fromStdString(AutoAdjCaption(TrackBarAutoAdj->value())));
}

// Sets the radio buttons as well as the controls, so a call from code leaves the page consistent
// too. ButtonAutoTime and LabelAutoTime are in neither list and stay visible on both faces.
void ToolsWindow::ShowAlignFace(bool magnets) {
    RadioButton1->setChecked(magnets);
    RadioButton2->setChecked(!magnets);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelAutoAdj, TrackBarAutoAdj, ButtonAutoAdjBegin}) {
        w->setVisible(magnets);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{InputStep, LabelS, ButtonSkipR, ButtonSkipB})
        w->setVisible(!magnets);
}

}  // namespace tle
