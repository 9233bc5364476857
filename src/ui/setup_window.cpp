/*
 * Builds the settings dialog and carries a Settings value into its controls and back. The
 * constructor makes four tabs, each by its own Build method, and only then fills the slider
 * captions, which need controls from two of the tabs. ShowSettings keeps a copy of what it was
 * given and sets the controls; CurrentSettings starts from that copy and overwrites what the
 * controls hold. The layer field stays out of this exchange: it is read through EditedLayer and
 * announces its changes with layerChanged.
 */
#include "ui/setup_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "files/settings.h"
#include "ui/form_look.h"

namespace tle {

namespace {

// A slider with one tick for each whole value from 0 to MAXIMUM.
QSlider* Slider(const char* name, int maximum, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, maximum);
    // Qt's default page step is 10, so a click on the groove would run these short sliders from
    // end to end.
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    return slider;
}

// A null HINT leaves the box without a tooltip. The object name is plain Latin-1, the caption and
// hint are UTF-8.
QCheckBox* Check(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    if (hint != nullptr) box->setToolTip(QString::fromUtf8(hint));
    return box;
}

// Values set from outside 0 to MAXIMUM are pulled to the nearer end by the spin box.
QSpinBox* FrameSpin(const char* name, int maximum, const char* hint, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromUtf8(name));
    spin->setRange(0, maximum);
    spin->setToolTip(QString::fromUtf8(hint));
    return spin;
}

// NAME may be null for a fixed label that nothing has to find by its object name.
QLabel* Caption(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Words under a slider's ticks, each centred under the tick of its value.
class TickCaptions final : public QWidget {
public:
    // The slider is only pointed to, not owned, and has to live as long as this widget. Here both
    // are children of the same page.
    TickCaptions(QSlider* slider, std::vector<std::pair<int, QString>> marks, QWidget* parent)
        : QWidget(parent), m_slider(slider), m_marks(std::move(marks)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // As wide as the slider asks to be and one line of text high, with 2 pixels to spare.
    QSize sizeHint() const override { return {m_slider->sizeHint().width(), fontMetrics().height() + 2}; }
    // No minimum width, so the words never force the page to be wider than the slider needs.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height() + 2}; }

protected:
    // Works out where the style puts the slider's handle for each marked value and centres the
    // word there. The positions are computed afresh at every paint, so they follow a change of
    // size, style or font.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QStyleOptionSlider option;
        option.initFrom(m_slider);
        option.orientation = Qt::Horizontal;
        option.minimum = m_slider->minimum();
        option.maximum = m_slider->maximum();
        // The handle's centre can't reach the slider's edges: it travels from half a handle inside
        // the left edge to half a handle inside the right one. That is why the span below is the
        // width less one handle.
        const int handle = m_slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, m_slider);
        // The slider's left edge in this widget's coordinates. The two are siblings, so both are
        // mapped to the window they share and subtracted.
        const int offset = m_slider->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
        const int span = m_slider->width() - handle;
        // With offset 0, a slider 300 wide and a handle of 10, the span is 290. Value 2 of 0 to 4
        // then lies at 145, and its tick at 5 + 145 = 150.
        for (const auto& [value, text] : m_marks) {
            const int tick = offset + handle / 2 +
                             QStyle::sliderPositionFromValue(option.minimum, option.maximum, value, span);
            const int w = fontMetrics().horizontalAdvance(text);
            // Keeps words at the ends inside the widget: one 24 wide under a tick at 5 would start
            // at -7 and is moved to 0. The inner max keeps the upper bound from falling below 0
            // when the text is wider than the widget, since std::clamp needs its bounds in order.
            const int left = std::clamp(tick - w / 2, 0, std::max(width() - w, 0));
            painter.drawText(QRect(left, 0, w, height()), Qt::AlignCenter, text);
        }
    }

private:
    QSlider* m_slider;
    std::vector<std::pair<int, QString>> m_marks;
};

// The position in this list is the button's id and the number stored as Settings::Law, so
// reordering the items would change what stored settings mean.
const char* const kLawItems[] = {" 禁止互相冲突、维持原状；", " 当前轴优先、其它轴避让；",
                                 " 其它轴优先、当前轴避让；", " 双方相互适应、协同调整；",
                                 " 轴入点优先、轴出点避让；"};

}  // namespace

// The window has a fixed size and the tab control is placed by hand inside it, while the pages use
// layouts.
SetupWindow::SetupWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetupWindow"));
    setWindowTitle(QStringLiteral("塔维克设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 460);
    PageControlSetup = new QTabWidget(this);
    PageControlSetup->setObjectName(QStringLiteral("PageControlSetup"));
    // Margins of 42 at the left, right and bottom and 40 at the top leave 336 by 378.
    PageControlSetup->setGeometry(42, 40, 420 - 2 * 42, 460 - 40 - 42);
    PageControlSetup->addTab(BuildCommonTab(), QStringLiteral("　常用选项　"));
    PageControlSetup->addTab(BuildRulesTab(), QStringLiteral("　约束规则　"));
    PageControlSetup->addTab(BuildKeysTab(), QStringLiteral("　键盘鼠标　"));
    PageControlSetup->addTab(BuildCheckTab(), QStringLiteral("　字幕检查　"));
    // The names go by tab position, so they must follow the order of the addTab calls above.
    PageControlSetup->widget(0)->setObjectName(QStringLiteral("TabSheet11"));
    PageControlSetup->widget(1)->setObjectName(QStringLiteral("TabSheet12"));
    PageControlSetup->widget(2)->setObjectName(QStringLiteral("TabSheet13"));
    PageControlSetup->widget(3)->setObjectName(QStringLiteral("TabSheet14"));
    // Must come after all four tabs: it reads sliders and writes labels made by both BuildRulesTab
    // and BuildKeysTab.
    RefreshCaptions();
}

// Builds the page without a parent; addTab hands it to the tab control, and the controls go with
// it as its children.
QWidget* SetupWindow::BuildCommonTab() {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->addWidget(Caption(nullptr, "语速风格：", page));
    TraBarRhythm = Slider("TraBarRhythm", 4, page);
    box->addWidget(TraBarRhythm);
    // Only the two ends are named; the ticks between them stay without words.
    box->addWidget(
        new TickCaptions(TraBarRhythm, {{0, QStringLiteral("舒缓")}, {4, QStringLiteral("急促")}}, page));
    box->addWidget(Caption(nullptr, "音量补偿：", page));
    TrackBarVol = Slider("TrackBarVol", 4, page);
    box->addWidget(TrackBarVol);
    box->addWidget(new TickCaptions(
        TrackBarVol, {{0, QStringLiteral("小")}, {2, QStringLiteral("中")}, {4, QStringLiteral("大")}},
        page));
    CheckBoxShowSub = Check("CheckBoxShowSub", "显示字幕", nullptr, page);
    ChkBoxWavSmooth = Check("ChkBoxWavSmooth", "声波平滑", nullptr, page);
    CheckBoxReduce = Check("CheckBoxReduce", "磁石稀疏", nullptr, page);
    for (auto* check : {CheckBoxShowSub, ChkBoxWavSmooth, CheckBoxReduce})
        box->addWidget(check);
    // Set from the toolbar only; kept here so that they are stored with the rest.
    CheckBoxSing = Check("CheckBoxSing", "随速变调", nullptr, page);
    chkBoxUseMagnet = Check("chkBoxUseMagnet", "磁石吸附", "将时轴出入点吸附到声音处", page);
    // Hidden, and never added to the layout, yet ShowSettings and CurrentSettings use them like
    // the visible boxes.
    CheckBoxSing->hide();
    chkBoxUseMagnet->hide();
    box->addWidget(Caption(nullptr, "选择编辑ass字幕层(0～99)：", page));
    LabeledEditLayer = new QLineEdit(QStringLiteral("0"), page);
    LabeledEditLayer->setObjectName(QStringLiteral("LabeledEditLayer"));
    LabeledEditLayer->setToolTip(QStringLiteral("0:对白，1~99:特效"));
    // Allows at most two digits, which keeps the number within 0 to 99. An empty field is accepted
    // too, and EditedLayer reads it as 0.
    LabeledEditLayer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), page));
    LabeledEditLayer->setMaximumWidth(80);
    // textChanged comes with every change of the text, typed or set by code, so typing "12" into
    // an empty field emits layerChanged twice, at "1" and at "12".
    connect(LabeledEditLayer, &QLineEdit::textChanged, this, [this] { emit layerChanged(); });
    box->addWidget(LabeledEditLayer);
    box->addStretch();
    return page;
}

// Holds the conflict rule, the three time sliders with their captions, and the snapping options
// measured in frames.
QWidget* SetupWindow::BuildRulesTab() {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral(" 时轴冲突仲裁规则："), page);
    group->setObjectName(QStringLiteral("RadioGroupLaw"));
    group->setToolTip(QStringLiteral("推荐最后一项"));
    auto* groupBox = new QVBoxLayout(group);
    // The button group draws nothing. It keeps the five radio buttons exclusive and maps them to
    // ids, while the group box is what the user sees.
    RadioGroupLaw = new QButtonGroup(group);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(kLawItems[i]), group);
        item->setObjectName(QStringLiteral("RadioGroupLaw%1").arg(i));
        // The explicit id makes checkedId() return the index in kLawItems; without it Qt would
        // hand out negative ids of its own.
        RadioGroupLaw->addButton(item, i);
        groupBox->addWidget(item);
    }
    box->addWidget(group);
    // This caption and the others created empty get their words from RefreshCaptions.
    LabelLoopTime = Caption("LabelLoopTime", "", page);
    TrackBarLoopTime = Slider("TrackBarLoopTime", 5, page);
    LabelOutDelay = Caption("LabelOutDelay", "", page);
    TrackBarOutDelay = Slider("TrackBarOutDelay", 5, page);
    CheckBoxPreciseMagnets =
        Check("CheckBoxPreciseMagnets", "精确吸附", "把出入点吸附到语音真正的起止处", page);
    LabelMinTime = Caption("LabelMinTime", "", page);
    TrackBarMinTime = Slider("TrackBarMinTime", 5, page);
    // This list sets the order from top to bottom, with each caption directly above its slider.
    for (QWidget* w :
         std::initializer_list<QWidget*>{LabelLoopTime, TrackBarLoopTime, LabelOutDelay, TrackBarOutDelay,
                                         CheckBoxPreciseMagnets, LabelMinTime, TrackBarMinTime}) {
        box->addWidget(w);
    }
    // RefreshCaptions also touches the controls of BuildKeysTab, which do not exist yet. None of
    // these sliders may therefore change its value between this connection and the end of the
    // constructor.
    for (auto* slider : {TrackBarLoopTime, TrackBarOutDelay, TrackBarMinTime}) {
        connect(slider, &QSlider::valueChanged, this, &SetupWindow::RefreshCaptions);
    }
    // The picture's cuts, the second thing points snap to.
    CheckBoxSnapShots = Check("CheckBoxSnapShots", "吸附镜头切换", "把出入点吸附到画面的镜头切换处", page);
    box->addWidget(CheckBoxSnapShots);
    // Both limits are counted in frames of the picture, not in time. The zone goes up to 48 and
    // the gap before a cut up to 12.
    SpinShotZone = FrameSpin("SpinShotZone", 48, "吸附范围的帧数", page);
    SpinShotOutGap = FrameSpin("SpinShotOutGap", 12, "出点在镜头切换之前空出的帧数", page);
    auto* frames = new QHBoxLayout;
    frames->addWidget(Caption(nullptr, "范围(帧)：", page));
    frames->addWidget(SpinShotZone);
    frames->addWidget(Caption(nullptr, "出点间隔(帧)：", page));
    frames->addWidget(SpinShotOutGap);
    frames->addStretch();
    box->addLayout(frames);
    CheckBoxAlignToFrames =
        Check("CheckBoxAlignToFrames", "对齐到帧", "出入点落在帧上，字幕显示在想要的帧", page);
    box->addWidget(CheckBoxAlignToFrames);
    box->addStretch();
    return page;
}

// Holds the step sizes for keys and mouse, both sliders with ten positions from 0 to 9, and the
// gesture and click options.
QWidget* SetupWindow::BuildKeysTab() {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    LabelKeyStep = Caption("LabelKeyStep", "", page);
    TrackBarKeyStep = Slider("TrackBarKeyStep", 9, page);
    LabelMouseStep = Caption("LabelMouseStep", "", page);
    TrackBarMouseStep = Slider("TrackBarMouseStep", 9, page);
    CheckBoxGestureFlat = Check("CheckBoxGestureFlat", "手势柔和", "对手势反应柔和", page);
    CheckBoxGestureOffset = Check("CheckBoxGestureOffset", "手势偏置", "默认中央为暂停手势", page);
    CheckBoxClickPlay = Check("CheckBoxClickPlay", "即点即播", "点击打点时立即播放", page);
    for (QWidget* w :
         std::initializer_list<QWidget*>{LabelKeyStep, TrackBarKeyStep, LabelMouseStep, TrackBarMouseStep,
                                         CheckBoxGestureFlat, CheckBoxGestureOffset, CheckBoxClickPlay}) {
        box->addWidget(w);
    }
    // Connected only after both labels exist, since a move of either slider rewrites both.
    for (auto* slider : {TrackBarKeyStep, TrackBarMouseStep}) {
        connect(slider, &QSlider::valueChanged, this, &SetupWindow::RefreshCaptions);
    }
    box->addStretch();
    return page;
}

// Uses a form layout, with the words to the left of each field. The two local helpers differ in
// the kind of number: whole counts with a given unit, or seconds with decimals.
QWidget* SetupWindow::BuildCheckTab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const auto count = [page](const char* name, int lo, int hi, const char* suffix) {
        auto* spin = new QSpinBox(page);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(lo, hi);
        spin->setSuffix(QString::fromUtf8(suffix));
        return spin;
    };
    // Two decimals match the hundredths of a second in which Settings holds these times; an arrow
    // click moves by 0.1.
    const auto seconds = [page](const char* name, double lo, double hi) {
        auto* spin = new QDoubleSpinBox(page);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(lo, hi);
        spin->setDecimals(2);
        spin->setSingleStep(0.1);
        spin->setSuffix(QStringLiteral(" 秒"));
        return spin;
    };
    SpinReadingSpeed = count("SpinReadingSpeed", 1, 99, " 字/秒");
    SpinReadingSpeedCjk = count("SpinReadingSpeedCjk", 1, 99, " 字/秒");
    SpinCheckMinTime = seconds("SpinCheckMinTime", 0.1, 10.0);
    SpinCheckMaxTime = seconds("SpinCheckMaxTime", 1.0, 60.0);
    SpinCheckGapFrames = count("SpinCheckGapFrames", 0, 12, " 帧");
    form->addRow(QStringLiteral("语速上限（西文）："), SpinReadingSpeed);
    form->addRow(QStringLiteral("语速上限（中日韩）："), SpinReadingSpeedCjk);
    form->addRow(QStringLiteral("最短显示："), SpinCheckMinTime);
    form->addRow(QStringLiteral("最长显示："), SpinCheckMaxTime);
    form->addRow(QStringLiteral("最小间隔："), SpinCheckGapFrames);
    auto* note = new QLabel(QStringLiteral("语速不计空格、标点和特效标签；每次保存后检查全部字幕。"), page);
    note->setWordWrap(true);
    form->addRow(note);
    return page;
}

// Rewrites all five captions whichever slider moved, so one slot serves them all. The words come
// from the slider position alone.
void SetupWindow::RefreshCaptions() {
    LabelLoopTime->setText(QString::fromStdString(LoopTimeCaption(TrackBarLoopTime->value())));
    LabelOutDelay->setText(QString::fromStdString(OutDelayCaption(TrackBarOutDelay->value())));
    LabelMinTime->setText(QString::fromStdString(MinTimeCaption(TrackBarMinTime->value())));
    LabelKeyStep->setText(QString::fromStdString(KeyStepCaption(TrackBarKeyStep->value())));
    LabelMouseStep->setText(QString::fromStdString(MouseStepCaption(TrackBarMouseStep->value())));
}

void SetupWindow::ShowSettings(const Settings& s) {
    // Kept whole, so that fields without a control here come back unchanged from CurrentSettings.
    m_settings = s;
    TraBarRhythm->setValue(s.Rhythm);
    TrackBarVol->setValue(s.Volume);
    CheckBoxShowSub->setChecked(s.ShowSub);
    ChkBoxWavSmooth->setChecked(s.WavSmooth);
    CheckBoxReduce->setChecked(s.MagnetReduce);
    // The ids run from 0 to 4, as given in BuildRulesTab, and Law has to be one of them.
    RadioGroupLaw->button(s.Law)->setChecked(true);
    TrackBarLoopTime->setValue(s.TimeEdge);
    TrackBarOutDelay->setValue(s.ReadDelay);
    CheckBoxPreciseMagnets->setChecked(s.PreciseMagnets);
    CheckBoxSnapShots->setChecked(s.SnapToShots);
    SpinShotZone->setValue(s.ShotZoneFrames);
    SpinShotOutGap->setValue(s.ShotOutGapFrames);
    CheckBoxAlignToFrames->setChecked(s.AlignToFrames);
    TrackBarMinTime->setValue(s.MinTime);
    CheckBoxSing->setChecked(s.Sing);
    // Sliders and spin boxes limit what they are given to their range: a position of 12 shows as 9
    // here, and CurrentSettings then returns 9.
    TrackBarKeyStep->setValue(s.KeyStepPosition);
    TrackBarMouseStep->setValue(s.MouseStep);
    CheckBoxGestureFlat->setChecked(s.GestureFlat);
    CheckBoxGestureOffset->setChecked(s.GestureOffset);
    CheckBoxClickPlay->setChecked(s.WCWP);
    chkBoxUseMagnet->setChecked(s.UseMagnet);
    SpinReadingSpeed->setValue(s.ReadingSpeed);
    SpinReadingSpeedCjk->setValue(s.ReadingSpeedCjk);
    // Stored in hundredths of a second and shown in seconds: 150 becomes 1.50.
    SpinCheckMinTime->setValue(s.CheckMinTime / 100.0);
    SpinCheckMaxTime->setValue(s.CheckMaxTime / 100.0);
    SpinCheckGapFrames->setValue(s.CheckGapFrames);
    // setValue emits nothing when the value stays the same, so the captions are rebuilt here
    // whatever the sliders did.
    RefreshCaptions();
}

// Changes nothing in the window or in m_settings. A new option with a control needs a line here
// and its counterpart in ShowSettings, or the user's change to it is lost.
Settings SetupWindow::CurrentSettings() const {
    Settings s = m_settings;
    s.Rhythm = TraBarRhythm->value();
    s.Volume = TrackBarVol->value();
    s.ShowSub = CheckBoxShowSub->isChecked();
    s.WavSmooth = ChkBoxWavSmooth->isChecked();
    s.MagnetReduce = CheckBoxReduce->isChecked();
    // Gives -1 while no item is checked, which is the state before the first ShowSettings.
    s.Law = RadioGroupLaw->checkedId();
    s.TimeEdge = TrackBarLoopTime->value();
    s.ReadDelay = TrackBarOutDelay->value();
    s.PreciseMagnets = CheckBoxPreciseMagnets->isChecked();
    s.SnapToShots = CheckBoxSnapShots->isChecked();
    s.ShotZoneFrames = SpinShotZone->value();
    s.ShotOutGapFrames = SpinShotOutGap->value();
    s.AlignToFrames = CheckBoxAlignToFrames->isChecked();
    s.MinTime = TrackBarMinTime->value();
    s.Sing = CheckBoxSing->isChecked();
    s.KeyStepPosition = TrackBarKeyStep->value();
    s.MouseStep = TrackBarMouseStep->value();
    s.GestureFlat = CheckBoxGestureFlat->isChecked();
    s.GestureOffset = CheckBoxGestureOffset->isChecked();
    s.WCWP = CheckBoxClickPlay->isChecked();
    s.UseMagnet = chkBoxUseMagnet->isChecked();
    s.ReadingSpeed = SpinReadingSpeed->value();
    s.ReadingSpeedCjk = SpinReadingSpeedCjk->value();
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 in floating point, and a plain cast
    // would store 28.
    s.CheckMinTime = static_cast<int>(std::lround(SpinCheckMinTime->value() * 100));
    s.CheckMaxTime = static_cast<int>(std::lround(SpinCheckMaxTime->value() * 100));
    s.CheckGapFrames = SpinCheckGapFrames->value();
    return s;
}

// toInt gives 0 for an empty field, and leading zeros do no harm: "07" is 7.
int SetupWindow::EditedLayer() const {
    return LabeledEditLayer->text().toInt();
}

}  // namespace tle
