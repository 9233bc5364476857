#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "app/editor.h"
#include "ui/cursors.h"
#include "ui/link_label.h"
#include "ui/tolerance_chart_view.h"
#include "ui/video_area.h"
#include "ui/wave_panel.h"

class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tle {

class HelpWindow;
class Picture;
class LineListWindow;
class SetupWindow;

class ToolsWindow;

// The open dialog's filters "视频", "音频" and "有声媒体".
QStringList OpenDialogFilters();

// What the main window needs from outside for its editor; main.cpp picks the real ones.
struct FormPorts {
    UserDialogs& Dialogs;
    Clock& Time;
    SettingsStore& Store;
    VideoPlayer& Player;
    SoundOutput& Sound;
    ProcessRunner& Runner;
    MediaProbe& Probe;
    BackgroundWork& Work;
    std::string HelpFile;                 // the help document, opened with the desktop's viewer
    SpeechSynthesizer* Speech = nullptr;  // speaks the lines the auto-timing places
    PictureFrames* Picture = nullptr;     // the film's frames, for its shot changes
};

// The main window Form1: its controls, the views of its editor, and the translation of its events
// into the editor's calls. Every decision is the editor's.
class TForm1 : public QWidget, public FormHost, public TickView {
    Q_OBJECT
public:
    explicit TForm1(FormPorts ports);
    ~TForm1() override;

    Editor& Core() { return *m_editor; }
    SetupWindow& Setup() { return *m_setup; }
    const Form1Cursors& Cursors() const { return *m_cursors; }
    ToolsWindow& Tools() { return *m_tools; }
    LineListWindow& LinesWindow() { return *m_lineList; }

    // FormHost.
    void ApplyState(const FormView& view, const TimerSet& timers) override;
    void FormResize() override;
    void Post(std::function<void()> work) override;
    int ScreenWidth() const override;
    bool FullScreen() const override;
    void SetFullScreen(bool on) override;
    void FitWindow() override;
    void FitClientWidth(int width) override;
    bool OtherWindowOpen() const override;
    void ShowHelp() override;
    Settings ShowSetupWindow(const Settings& shown) override;
    void ShowToolsWindow() override;
    std::string AskMediaFile() override;
    std::string AskFolder(const std::string& title, const std::string& offered) override;
    void Close() override;
    HeldKeys KeysHeld() const override;
    bool PlayerHasFocus() const override;

    // TickView.
    void ShowClock(const std::string& text) override;
    void ShowCaption(CaptionSlot slot, const CaptionLabel& label) override;
    void RepaintWave(int fromX, int toX) override;
    void ShowWaveCursor(WaveCursor cursor) override;
    void ShowMouseIcon(int numb) override;
    void ShowWindowCursor(WindowCursor cursor, bool playerDefault) override;
    void ShowProgress(const ProgressBarPlace& place) override;
    void ShowPointer(const PointerLook& look) override;
    void RepaintToleranceChart() override;
    void ShowToleranceHint(const ToleranceHintView& hint) override;
    void ShowStatus(const std::string& text) override;
    void ShowReadingSpeed(const std::string& text, bool warn) override;
    void ShowLineList(const LineListChange& change) override;

    // Where the pointer and the window are now, for the editor's pointer and picture ticks.
    PointerSample SamplePointer() const;

    // A key pressed in the main window, translated and handed to the editor; true when it was used.
    bool ForwardKey(const QKeyEvent& event);
    KeyEvent HeldNow(KeyEvent key) const;
    void FormShow();

    // Controls, named as the program names them.
    Picture* ImageBackground;
    VideoArea* VideoWind;
    Picture* ImageScrL;
    Picture* ImageScrR;
    LinkLabel* LabelStrPrev;
    LinkLabel* LabelStr;
    LinkLabel* LabelStrNext;
    QWidget* PanelWav;
    WavePanel* PaintWav;
    Picture* ImageWavL;
    Picture* ImageWavR;
    QProgressBar* ProgressBar1;
    LinkLabel* LabelNewFile;
    std::array<LinkLabel*, 6> LabelHistory;
    QLabel* LabelLoadAudio;
    QWidget* PanelMainState;
    QWidget* PanelPlayPost;
    QWidget* PanelTips;
    QPushButton* ButtonReadme;
    LinkLabel* StaticTextTips;
    HoverSpinBox* UpDownTips;
    Picture* ImageHome;
    Picture* ImageSetup;
    Picture* ImageTool;
    Picture* ImageList;
    Picture* ImageTimerBG;
    QLabel* LabelBigTime;
    QLabel* LabelReadingSpeed;
    ToleranceChartView* PaintBoxToler;
    QLabel* LabelTolerSrt;
    std::array<Picture*, 8> ImageMouse;
    Picture* ImagePPLH;
    Picture* ImagePPRH;
    Picture* ImagePPR;
    Picture* ImagePPL;
    Picture* ImagePPP;
    Picture* ImageDialog;
    Picture* ImageDialogOnly;
    Picture* ImageFish;
    Picture* ImageHeadTail;
    Picture* ImageFlat;
    Picture* ImageLoop;
    Picture* ImagePitch;
    Picture* ImageRhythm;
    Picture* ImageSN;
    Picture* ImageSNgray;
    Picture* ImageEye;
    Picture* ImageGlasses;

signals:
    void homeShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildHome();
    void BuildMainState();
    void BuildPlayPost();
    void BuildWavePanel();
    void BuildTips();
    void BuildToggles(int& x);
    Picture* Toggle(const char* name, const char* hint, int x);
    void ConnectEditor();
    void ConnectToggles();
    void ConnectTimers();
    void ConnectTools();
    void BuildLineList();
    void EditLineText(int row);
    void ApplyLineList(const FormView& v);
    void KeyEventFilter(QEvent* event);
    void WheelEventFilter(QObject* watched, QEvent* event);
    void ApplyToggles(const FormView& v);
    void ApplyControls(const FormView& v);
    void FitShownCaptions();
    void ApplyTools(const FormView& v);
    void ApplyTips(const FormView& v);
    void LayoutBars();
    void PanelMainStateResize();
    void PanelPlayPostResize();
    void PanelTipsResize();
    void FitTipsFont();
    void PlacePlayer(const LayoutRect& place);
    void ApplyCaptionFonts(const CaptionFonts& fonts);
    // The tick fires when the editor's next step is due, and not at all while every step rests.
    void ArmTick();
    void ShowToggle(Picture* shown, Picture* hidden);
    void SetBackgroundColour();

    FormPorts m_ports;
    std::unique_ptr<Form1Cursors> m_cursors;
    SetupWindow* m_setup = nullptr;
    ToolsWindow* m_tools = nullptr;
    LineListWindow* m_lineList = nullptr;
    QTimer m_tick;          // the editor's one tick
    FormView m_toolsShown;  // what the tool window was last told: typed texts are not overwritten
    std::array<CaptionLabel, 3> m_captions;  // the three captions as the editor last placed them
    HelpWindow* m_help = nullptr;            // made the first time the help is asked for
    std::unique_ptr<Editor> m_editor;
    int m_playerCursor = 0;             // the picture's speed cursor, which the side pictures share
    bool m_scrollLock = false;          // Scroll Lock, as its presses in our windows switched it
    const QEvent* m_lastKey = nullptr;  // a key the focused control leaves goes on to its parents
    quint64 m_lastKeyTime = 0;
    const QWidget* m_lastWheel = nullptr;  // the wheel event goes on to the parents: heard once
    quint64 m_lastWheelTime = 0;
    bool m_shownOnce = false;
};

}  // namespace tle
