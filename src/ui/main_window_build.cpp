// Building the main window's controls: the home screen, the bars and the editing screen's places.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "ui/form_look.h"
#include "ui/main_window.h"
#include "ui/picture.h"
#include "ui/tolerance_chart_view.h"
#include "ui/wave_panel.h"

namespace tle {

namespace {

// Turns a bare picture name into its path in the Qt resources: Res("wav_l") gives
// ":/pictures/wav_l.svg". The name is read as Latin-1, so keep it plain ASCII.
QString Res(const char* name) {
    return QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(name));
}

// The parent owns the label and deletes it with itself, so the caller keeps a plain pointer.
QLabel* Text(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

constexpr int kButton = 56;          // toolbar pictures, square
constexpr int kHomeTextIndent = 18;  // the open link and the recent files start in one column

}  // namespace

// Needs the editor to exist already, since the video area holds on to it. Most controls get no
// geometry here: FormResize places them from the editor's layout and also settles which of them
// lie beneath the video.
void TForm1::BuildHome() {
    ImageBackground = new Picture(QStringLiteral("ImageBackground"), Res("background"),
                                  QStringLiteral("字幕、视频拖放到窗体"), this);
    ImageBackground->setMouseTracking(true);  // the cursors follow the pointer over the background
    VideoWind = new VideoArea(*m_editor, this);
    SetBackground(VideoWind, Qt::black);
    ImageScrL = new Picture(QStringLiteral("ImageScrL"), Res("scr_l"), QString(), this);
    ImageScrR = new Picture(QStringLiteral("ImageScrR"), Res("scr_r"), QString(), this);

    QFont kai(KaiFamily());
    kai.setPointSize(20);
    LabelNewFile = new LinkLabel(QStringLiteral("LabelNewFile"), QStringLiteral("打开新文件 ．．．"), this);
    LabelNewFile->setFont(kai);
    LabelNewFile->setIndent(kHomeTextIndent);
    LabelNewFile->setCursor(Qt::PointingHandCursor);
    SetBackground(LabelNewFile, QColor(39, 46, 65));
    SetForeground(LabelNewFile, QColor(200, 210, 230));
    const QColor historyColours[6] = {{39, 46, 64}, {40, 45, 64}, {42, 45, 62},
                                      {39, 45, 61}, {38, 44, 60}, {41, 43, 56}};
    QFont history(KaiFamily());
    history.setPointSize(14);
    for (int i = 0; i < 6; ++i) {
        // Object names count from 1 while the array counts from 0: LabelHistory[0] is
        // "LabelHistory1", and ConnectEditor likewise passes i + 1 to OpenRecent.
        LabelHistory[static_cast<size_t>(i)] =
            new LinkLabel(QStringLiteral("LabelHistory%1").arg(i + 1), QString(), this);
        QLabel* label = LabelHistory[static_cast<size_t>(i)];
        label->setFont(history);
        label->setIndent(kHomeTextIndent);  // the caption stays the bare path
        label->setCursor(Qt::PointingHandCursor);
        SetBackground(label, historyColours[i]);
        SetForeground(label, QColor(170, 180, 200));
        label->hide();
    }

    // Font and height are left open here: ApplyCaptionFonts sets both, giving the current line its
    // own size and its two neighbours a shared one.
    LabelStrPrev = new LinkLabel(QStringLiteral("LabelStrPrev"), QString(), this);
    LabelStr = new LinkLabel(QStringLiteral("LabelStr"), QString(), this);
    LabelStrNext = new LinkLabel(QStringLiteral("LabelStrNext"), QString(), this);
    SetBackground(LabelStr, QColor(68, 75, 86));
    SetBackground(LabelStrPrev, QColor(36, 47, 78));
    SetBackground(LabelStrNext, QColor(36, 47, 78));
    for (QLabel* label : {LabelStrPrev, LabelStr, LabelStrNext}) {
        SetForeground(label, QColor(230, 230, 230));
        label->setToolTip(QStringLiteral("双击修改"));
    }
    LabelLoadAudio = Text("LabelLoadAudio", QStringLiteral("　读取声音……"), this);
    // FormResize measures this label's width and afterwards only moves it, so the size must be
    // settled here.
    LabelLoadAudio->adjustSize();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
}

// PaintWav is a child of PanelWav and fills it. The two side pictures belong to the window
// instead, because FormResize lowers them beneath the video, which works only among siblings.
void TForm1::BuildWavePanel() {
    PanelWav = new QWidget(this);
    PanelWav->setObjectName(QStringLiteral("PanelWav"));
    SetBackground(PanelWav, QColor(16, 20, 26));
    PaintWav = new WavePanel(*m_editor, PanelWav);
    ImageWavL = new Picture(QStringLiteral("ImageWavL"), Res("wav_l"), QString(), this);
    ImageWavR = new Picture(QStringLiteral("ImageWavR"), Res("wav_r"), QString(), this);
    // A starting size only: FormResize overrides it whenever the layout places the wave buttons.
    ImageWavL->resize(150, 220);
    ImageWavR->resize(150, 220);
}

// One name serves twice, as the object name and as the picture's file, so renaming a control here
// also changes the picture it loads. PanelMainState must exist first. At y 8 a 56-pixel picture
// leaves 8 pixels above and below in the 72-pixel bar.
Picture* TForm1::Toggle(const char* name, const char* hint, int x) {
    auto* picture =
        new Picture(QString::fromLatin1(name), Res(name), QString::fromUtf8(hint), PanelMainState);
    picture->setGeometry(x, 8, kButton, kButton);
    return picture;
}

// The pictures come in pairs lying on the same spot, and ShowToggle hides one as it shows the
// other. The first of a pair advances x and the second reuses it. Entering with x at 68, the six
// pairs stand at 68, 130, 192, 254, 316 and 378, and x leaves at 440, ready for the next control.
void TForm1::BuildToggles(int& x) {
    const int step = kButton + 6;
    ImageDialog = Toggle("ImageDialog", "含对白", x);
    ImageDialogOnly = Toggle("ImageDialogOnly", "仅对白", x);
    ImageFish = Toggle("ImageFish", "含首尾", x += step);
    ImageHeadTail = Toggle("ImageHeadTail", "仅首尾", x);
    ImageFlat = Toggle("ImageFlat", "顺序", x += step);
    ImageLoop = Toggle("ImageLoop", "循环", x);
    ImagePitch = Toggle("ImagePitch", "变调", x += step);
    ImageRhythm = Toggle("ImageRhythm", "跳跃", x);
    ImageSN = Toggle("ImageSN", "磁石开", x += step);
    ImageSNgray = Toggle("ImageSNgray", "磁石关", x);
    ImageEye = Toggle("ImageEye", "粗略", x += step);
    ImageGlasses = Toggle("ImageGlasses", "精细", x);
    x += step;
}

void TForm1::BuildMainState() {
    PanelMainState = new QWidget(this);
    PanelMainState->setObjectName(QStringLiteral("PanelMainState"));
    SetBackground(PanelMainState, QColor(34, 34, 37));
    int x = 8;
    const char* const mice[8] = {"mouse1", "mouse2", "mouse3", "mouse4",
                                 "mouse5", "mouse6", "mouse7", "mouse8"};
    // All eight pictures share one place, and only the first starts visible.
    for (int i = 0; i < 8; ++i) {
        auto* picture = new Picture(QStringLiteral("ImageMouse%1").arg(i + 1), Res(mice[i]),
                                    QStringLiteral("鼠标"), PanelMainState);
        picture->setGeometry(x, 4, 48, 64);
        picture->setVisible(i == 0);
        ImageMouse[static_cast<size_t>(i)] = picture;
    }
    x += 48 + 12;
    BuildToggles(x);
    x += 6;
    // These four stand alone, without a partner on the same spot; they use Toggle just for its
    // size and row. With x at 446 they land at 446, 508, 570 and 632.
    ImageHome = Toggle("ImageHome", "关闭文件", x);
    ImageSetup = Toggle("ImageSetup", "选项", x += kButton + 6);
    ImageTool = Toggle("ImageTool", "工具", x += kButton + 6);
    ImageList = Toggle("ImageList", "字幕列表 (F10)", x += kButton + 6);
    x += kButton + 12;
    ImageTimerBG = new Picture(QStringLiteral("ImageTimerBG"), Res("timer_bg"), QString(), PanelMainState);
    // The clock starts at 700 and ends at 870. FormResize and PanelMainStateResize read that right
    // edge back: the tolerance chart begins there, and the toolbar's minimum width is counted from
    // it, so widening anything to the left shifts both.
    ImageTimerBG->setGeometry(x, 8, 170, kButton);
    LabelBigTime = Text("LabelBigTime", QStringLiteral("0:00:00.0"), ImageTimerBG);
    LabelBigTime->setGeometry(10, 4, 150, 36);
    LabelBigTime->setAlignment(Qt::AlignCenter);
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setPointSize(18);
    digits.setBold(true);
    LabelBigTime->setFont(digits);
    SetBackground(LabelBigTime, QColor(34, 34, 37));
    SetForeground(LabelBigTime, QColor(64, 64, 64));
    // The reading speed of the subtitle in focus, under the clock.
    LabelReadingSpeed = Text("LabelReadingSpeed", QString(), ImageTimerBG);
    // Starts where the clock's digits end, 4 + 36 = 40, and ends at 54, just inside the 56-pixel
    // background.
    LabelReadingSpeed->setGeometry(10, 40, 150, 14);
    LabelReadingSpeed->setAlignment(Qt::AlignCenter);
    QFont small = SongFont(9);
    // A pixel size replaces the size SongFont was given, so the text keeps to its 14-pixel row
    // whatever the screen's resolution.
    small.setPixelSize(11);
    LabelReadingSpeed->setFont(small);
    SetBackground(LabelReadingSpeed, QColor(34, 34, 37));
    SetForeground(LabelReadingSpeed, QColor(150, 150, 150));
    // The chart is the editor's picture, drawn whole by every paint; the pointer over it lights it.
    PaintBoxToler = new ToleranceChartView(*m_editor, PanelMainState);
    LabelTolerSrt = Text("LabelTolerSrt", QStringLiteral(" ... ..."), PanelMainState);
    QFont song = SongFont(9);
    song.setPixelSize(12);
    LabelTolerSrt->setFont(song);
    LabelTolerSrt->setAlignment(Qt::AlignCenter);
    SetForeground(LabelTolerSrt, QColor(150, 150, 150));
    LabelTolerSrt->hide();
}

// No geometry is set here: PanelPlayPostResize pins the two end pictures and sizes ImagePPP each
// time the bar is laid out. ImagePPP is made last, so it lies above its siblings.
void TForm1::BuildPlayPost() {
    PanelPlayPost = new QWidget(this);
    PanelPlayPost->setObjectName(QStringLiteral("PanelPlayPost"));
    SetBackground(PanelPlayPost, QColor(34, 34, 37));
    ImagePPLH = new Picture(QStringLiteral("ImagePPLH"), Res("pp_lh"), QString(), PanelPlayPost);
    ImagePPRH = new Picture(QStringLiteral("ImagePPRH"), Res("pp_rh"), QString(), PanelPlayPost);
    ImagePPR = new Picture(QStringLiteral("ImagePPR"), Res("pp_r"), QString(), PanelPlayPost);
    ImagePPL = new Picture(QStringLiteral("ImagePPL"), Res("pp_l"), QString(), PanelPlayPost);
    ImagePPP = new Picture(QStringLiteral("ImagePPP"), Res("pp_p"), QString(), PanelPlayPost);
}

void TForm1::BuildTips() {
    PanelTips = new QWidget(this);
    PanelTips->setObjectName(QStringLiteral("PanelTips"));
    SetBackground(PanelTips, QColor(52, 52, 56));
    ButtonReadme = new QPushButton(QStringLiteral("说明"), PanelTips);
    ButtonReadme->setObjectName(QStringLiteral("ButtonReadme"));
    ButtonReadme->setGeometry(6, 6, 64, 29);
    // Every key also reaches the focused control: the main window's own controls take no keys, so
    // Space or an arrow is only the editor's command.
    ButtonReadme->setFocusPolicy(Qt::NoFocus);
    StaticTextTips = new LinkLabel(QStringLiteral("StaticTextTips"), QStringLiteral("（提示）"), PanelTips);
    StaticTextTips->setAlignment(Qt::AlignCenter);
    QFont kai(KaiFamily());
    // Set in pixels, and equal to the layout's kTipsPixelSize: FitTipsFont starts from 32, shrinks
    // long tips down to 14 at the least, and compares pixelSize(), which is -1 for a font sized in
    // points.
    kai.setPixelSize(32);
    StaticTextTips->setFont(kai);
    SetForeground(StaticTextTips, QColor(205, 205, 190));
    UpDownTips = new HoverSpinBox(PanelTips);
    UpDownTips->setObjectName(QStringLiteral("UpDownTips"));
    UpDownTips->setRange(0, tle::kTipsMaxPosition);
    // ConnectEditor runs later, so nothing set here reaches the editor as a change of tip.
    UpDownTips->setValue(0);
    UpDownTips->setWrapping(false);
    // PanelTipsResize reads this width to share out the bar, then only moves the box, to y 3,
    // which centres 35 pixels in 41.
    UpDownTips->setFixedSize(22, 35);
    UpDownTips->setFocusPolicy(Qt::NoFocus);
    // Hides the number, selected or not, while the box still holds the tip's position and its
    // arrows still step it.
    UpDownTips->setStyleSheet(
        QStringLiteral("QSpinBox { color: transparent; selection-color: transparent; }"));
}

}  // namespace tle
