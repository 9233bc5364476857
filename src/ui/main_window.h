#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "app/editor.h"
#include "app/layout.h"
#include "assist/tips.h"
#include "ui/cursors.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tle {

class Picture;
class SetupWindow;
class ToolsWindow;

// The open dialog's filters "视频", "音频" and "有声媒体".
QStringList OpenDialogFilters();

// What the main window needs from outside; main.cpp picks the real ones.
struct FormPorts {
    UserDialogs& Dialogs;
    Clock& Time;
    IniFile& Profile;
    VideoPlayer& Player;
    SoundOutput& Sound;
    EditorHooks& Hooks;
    std::string HelpFile;  // the help document, opened with the desktop's viewer
};

// The main window Form1: home screen, toolbar, tips bar, and the editing screen's places.
class TForm1 : public QWidget, public FormHost {
    Q_OBJECT
public:
    TForm1(Document& doc, Timeline& timeline, FormPorts ports);
    ~TForm1() override;

    Editor& Core() { return *m_editor; }
    SetupWindow& Setup() { return *m_setup; }
    const Form1Cursors& Cursors() const { return *m_cursors; }
    ToolsWindow& Tools() { return *m_tools; }

    // FormHost.
    void ApplyView() override;
    void FormResize() override;
    void ProcessMessages() override;
    void WaitMs(int ms) override;
    int ScreenWidth() const override;

    // Handlers named after their control and event.
    void ImageSetupClick();
    void ImageToolClick();
    void ButtonReadmeClick();
    void LabelNewFileClick();
    void ImageHomeClick(const QPoint& pos);
    void ImageBackgroundDblClick();
    void FormShow();
    void Timer4RemindTimer();
    // What the media preparation shows while it runs.
    void ShowProgress(int position);
    void HideProgress();
    void ShowTipsText(const QString& text);
    // The layer the next load asks for, and the layer the reader settled on.
    int EditedLayer() const;
    // While the media is prepared, and while editing is set up, the window answers no request that
    // would open, close or re-apply a file: the set-up runs on and must not be torn down beneath it.
    void SetBusy(bool busy);
    bool Busy() const;
    void ShowEditedLayer(int layer);

    // Keys this window answers before the editing keys exist.
    bool HandleKey(int key);

    // Controls, named as the program names them.
    Picture* ImageBackground;
    QWidget* VideoWind;
    Picture* ImageScrL;
    Picture* ImageScrR;
    QLabel* LabelStrPrev;
    QLabel* LabelStr;
    QLabel* LabelStrNext;
    QWidget* PanelWav;
    QWidget* PaintWav;
    Picture* ImageWavL;
    Picture* ImageWavR;
    QProgressBar* ProgressBar1;
    QLabel* LabelNewFile;
    std::array<QLabel*, 6> LabelHistory;
    QLabel* LabelLoadAudio;
    QWidget* PanelMainState;
    QWidget* PanelPlayPost;
    QWidget* PanelTips;
    QPushButton* ButtonReadme;
    QLabel* StaticTextTips;
    QSpinBox* UpDownTips;
    Picture* ImageHome;
    Picture* ImageSetup;
    Picture* ImageTool;
    Picture* ImageTimerBG;
    QLabel* LabelBigTime;
    QWidget* PaintBoxToler;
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
    void PairToggles(Picture* a, Picture* b);
    void StoreToolbarSetting(bool sing, bool useMagnet);
    void ConnectTimers();
    void LayoutBars();
    void PanelMainStateResize();
    void PanelPlayPostResize();
    void PanelTipsResize();
    void FitTipsFont();
    void PlacePlayer(const LayoutRect& place);
    void ApplyCaptionFonts(const Settings& settings);
    void ApplyTimer(QTimer& timer, const TimerState& state);
    void ApplyTips();
    void ShowToggle(Picture* shown, Picture* hidden);
    void EscapeAtHome();
    void EscapePressed();
    void ToggleFullScreen();
    void FitWindow();
    void SetBackgroundColour();

    Document& m_doc;
    FormPorts m_ports;
    std::unique_ptr<Editor> m_editor;
    std::unique_ptr<Form1Cursors> m_cursors;
    TipsBar m_tipsBar;
    std::unique_ptr<TipsReminder> m_tips;
    SetupWindow* m_setup = nullptr;
    ToolsWindow* m_tools = nullptr;
    QTimer m_timer2GetMouseXY, m_timer4ShowWav, m_timer4SaveFile, m_timer4VideoSeek, m_timer4Remind;
    bool m_shownOnce = false;
    bool m_busy = false;
    bool m_closeWhenIdle = false;
    bool m_destroyed = false;
};

}  // namespace tle
