#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QUrl>

#include "app/layout.h"
#include "files/media_files.h"
#include "ui/picture.h"
#include "ui/resources.h"
#include "ui/setup_window.h"
#include "ui/tools_window.h"

namespace tle {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TForm1::TForm1(Document& doc, Timeline& timeline, FormPorts ports)
    : QWidget(nullptr), m_doc(doc), m_ports(std::move(ports)) {
    InitResources();
    setObjectName(QStringLiteral("Form1"));
    SetBackgroundColour();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(screen.width() - 16, 982), std::min(screen.height() - 128, 673));
    move(screen.x() + (screen.width() - frameGeometry().width()) / 2,
         screen.y() + (screen.height() - frameGeometry().height()) / 2);
    setWindowTitle(QString::fromUtf8(HomeCaption.data(), static_cast<qsizetype>(HomeCaption.size())));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMinimumSize(738, 636);
    setMouseTracking(true);

    m_cursors = std::make_unique<Form1Cursors>();
    m_setup = new SetupWindow(this);
    m_tools = new ToolsWindow(this);
    BuildHome();
    BuildWavePanel();
    BuildMainState();
    BuildPlayPost();
    BuildTips();
    ConnectTimers();
    m_setup->IniLoad(m_ports.Profile);
    ApplyCaptionFonts(LoadSettings(m_ports.Profile));
    connect(m_setup, &SetupWindow::layerChanged, this, [this] { m_editor->LabeledEditLayerChange(); });

    m_editor = std::make_unique<Editor>(doc, timeline,
                                        EditorPorts{*this, m_ports.Dialogs, m_ports.Time, m_ports.Profile,
                                                    m_ports.Player, m_ports.Sound, m_ports.Hooks});
    m_tips = std::make_unique<TipsReminder>(m_tipsBar, m_ports.Time, m_ports.Dialogs);
    m_tips->Start();
    connect(UpDownTips, &QSpinBox::valueChanged, this, [this](int position) {
        if (position == m_tipsBar.Position) return;
        m_tips->UpDownTipsMouseUp(position, ProgressBar1->isVisible());
        ApplyTips();
    });
    ApplyTips();
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    ApplyView();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    if (!m_destroyed) {
        m_destroyed = true;
        m_editor->FormDestroy();
    }
}

void TForm1::SetBackgroundColour() {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(24, 24, 27));
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm1::ConnectTimers() {
    connect(&m_timer2GetMouseXY, &QTimer::timeout, this, [this] { m_editor->Timer2GetMouseXYTimer(); });
    connect(&m_timer4ShowWav, &QTimer::timeout, this, [this] { m_editor->Timer4ShowWavTimer(); });
    connect(&m_timer4SaveFile, &QTimer::timeout, this, [this] { m_editor->Timer4SaveFileTimer(); });
    connect(&m_timer4VideoSeek, &QTimer::timeout, this, [this] { m_editor->Timer4VideoSeekTimer(); });
    connect(&m_timer4Remind, &QTimer::timeout, this, &TForm1::Timer4RemindTimer);
}

void TForm1::ApplyTimer(QTimer& timer, const TimerState& state) {
    if (timer.interval() != state.IntervalMs) timer.setInterval(state.IntervalMs);
    if (state.Enabled && !timer.isActive()) timer.start();
    if (!state.Enabled && timer.isActive()) timer.stop();
}

void TForm1::ApplyView() {
    if (!m_editor) return;
    const FormView& v = m_editor->View();
    setWindowTitle(Q(v.Caption));
    setAcceptDrops(v.AcceptDrops);
    VideoWind->setVisible(v.VideoWind);
    LabelStrPrev->setVisible(v.LabelStrPrev);
    LabelStr->setVisible(v.LabelStr);
    LabelStrNext->setVisible(v.LabelStrNext);
    LabelStrPrev->setText(Q(v.LabelStrPrevText));
    LabelStr->setText(Q(v.LabelStrText));
    LabelStrNext->setText(Q(v.LabelStrNextText));
    PanelWav->setVisible(v.PanelWav);
    ProgressBar1->setVisible(v.ProgressBar1);
    PanelPlayPost->setVisible(v.PanelPlayPost);
    PanelMainState->setVisible(v.PanelMainState);
    PanelTips->setVisible(v.PanelTips);
    ImageWavL->setVisible(v.ImageWavL);
    ImageWavR->setVisible(v.ImageWavR);
    ImageScrL->setVisible(v.ImageScrL);
    ImageScrR->setVisible(v.ImageScrR);
    LabelLoadAudio->setVisible(v.LabelLoadAudio);
    LabelNewFile->setVisible(v.LabelNewFile);
    for (size_t i = 0; i < 6; ++i) {
        LabelHistory[i]->setText(Q(v.LabelHistory[i]));
        LabelHistory[i]->setToolTip(Q(v.LabelHistory[i]));
        LabelHistory[i]->setVisible(v.LabelHistoryShown[i]);
    }
    ImageBackground->setToolTip(v.ImageBackgroundHint ? QStringLiteral("字幕、视频拖放到窗体") : QString());
    PaintBoxToler->setToolTip(v.PaintBoxTolerHint ? QStringLiteral("点击跳转") : QString());
    LabelBigTime->setText(Q(v.LabelBigTime));
    m_tools->LabelSubCurr->setText(Q(v.LabelSubCurr));
    m_tools->EditSub->setText(Q(v.EditSubText));
    m_tools->EditSub->setEnabled(v.EditSubEnabled);
    m_tools->ButtonSaveSub->setEnabled(v.ButtonSaveSub);
    m_tools->ButtonPreSub->setEnabled(v.ButtonPreSub);
    m_tools->ButtonNextSub->setEnabled(v.ButtonNextSub);
    m_tools->ButtonSkipR->setEnabled(v.ButtonSkipR);
    m_tools->ButtonSkipB->setEnabled(v.ButtonSkipB);
    m_tools->ButtonAutoAdjBegin->setEnabled(v.ButtonAutoAdjBegin);
    m_tools->ButtonSaveAsTxt->setEnabled(v.ButtonSaveAsTxt);
    const TimerSet& t = m_editor->Timers();
    ApplyTimer(m_timer2GetMouseXY, t.Timer2GetMouseXY);
    ApplyTimer(m_timer4ShowWav, t.Timer4ShowWav);
    ApplyTimer(m_timer4SaveFile, t.Timer4SaveFile);
    ApplyTimer(m_timer4VideoSeek, t.Timer4VideoSeek);
    if (m_editor->AppState() <= 1) FormResize();
    if (m_closeWhenIdle && !m_busy && m_editor->AppState() != 4) QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void TForm1::WaitMs(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        QThread::msleep(5);
    }
}

int TForm1::ScreenWidth() const {
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return s->geometry().width();
}

void TForm1::FormShow() {
    m_tools->PageControlTools->setCurrentIndex(0);
    m_setup->PageControlSetup->setCurrentIndex(0);
    ShowToggle(ImageDialog, ImageDialogOnly);
    ShowToggle(ImageFish, ImageHeadTail);
    ShowToggle(ImageFlat, ImageLoop);
    ShowToggle(ImageEye, ImageGlasses);
    const Settings s = m_setup->CurrentSettings();
    if (s.Sing)
        ShowToggle(ImagePitch, ImageRhythm);
    else
        ShowToggle(ImageRhythm, ImagePitch);
    if (s.UseMagnet)
        ShowToggle(ImageSN, ImageSNgray);
    else
        ShowToggle(ImageSNgray, ImageSN);
    FormResize();
    emit homeShown();
}

void TForm1::ShowToggle(Picture* shown, Picture* hidden) {
    hidden->hide();
    shown->show();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    FormShow();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (m_busy || m_editor->AppState() == 4) {
        // Stop the preparation or the set-up first; the window closes as soon as they have let go.
        m_closeWhenIdle = true;
        m_ports.Hooks.CancelWork();
        event->ignore();
        return;
    }
    if (!m_destroyed) {
        m_destroyed = true;
        m_timer4Remind.stop();
        m_editor->FormDestroy();
        ApplyView();
    }
    QWidget::closeEvent(event);
}

void TForm1::ImageSetupClick() {
    if (Busy()) return;
    const Settings before = m_setup->CurrentSettings();
    TimerState& wav = m_editor->Timers().Timer4ShowWav;
    wav.IntervalMs += 500;  // the waveform rests while the window is open
    ApplyView();
    m_setup->move(geometry().center() - m_setup->rect().center());
    m_setup->exec();
    wav.IntervalMs %= 50;
    if (wav.IntervalMs == 0) wav.IntervalMs = 10;
    ApplyView();
    if (!m_setup->IniSave(m_ports.Profile, m_doc.SubCurr))
        m_ports.Dialogs.ShowError(m_ports.Profile.LastError());
    if (m_editor->AppState() > 4) m_ports.Sound.SetVolume(m_ports.Hooks.PlaybackVolume());
    if (!m_editor->FilesReady()) return;
    const int code = ChangedOptionsCode(before, m_setup->CurrentSettings());
    if (code > 0 &&
        m_ports.Dialogs.AskYesNo("选项有改变", "　　某些选项已被改变，点“是”立即应用，点“否”也没事。")) {
        m_editor->ApplyChangedOptions(code);
    }
}

void TForm1::ImageToolClick() {
    if (Busy()) return;
    const bool editing = m_editor->AppState() >= 5;
    for (QPushButton* b :
         {m_tools->ButtonSaveAs, m_tools->ButtonSave2L, m_tools->ButtonReLoadTxt, m_tools->ButtonCutVideo}) {
        b->setEnabled(false);  // the text tools come with their own work
    }
    if (!editing) m_tools->ButtonSaveAsTxt->setEnabled(false);
    m_tools->ButtonSaveAs->setText(m_doc.SubFormat == kSrt ? QStringLiteral("转为ASS格式")
                                                           : QStringLiteral("转为SRT格式"));
    m_tools->move(geometry().center() - m_tools->rect().center());
    m_tools->exec();
}

void TForm1::ButtonReadmeClick() {
    // Whether a viewer opens is not reported: a missing viewer is the desktop's business.
    if (!m_ports.HelpFile.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(Q(m_ports.HelpFile)));
}

QStringList OpenDialogFilters() {
    QString video, sound;
    for (size_t i = 0; i < MediaExtensions.size(); ++i) {
        QString& group = i < kVideoExtensionCount ? video : sound;
        if (!group.isEmpty()) group += QLatin1Char(' ');
        group +=
            QStringLiteral("*.") +
            QString::fromLatin1(MediaExtensions[i].data(), static_cast<qsizetype>(MediaExtensions[i].size()));
    }
    // The last entry takes any file: ffmpeg reads many a media whose name the lists do not know.
    return {QStringLiteral("视频 (%1)").arg(video), QStringLiteral("音频 (%1)").arg(sound),
            QStringLiteral("有声媒体 (*)")};
}

void TForm1::LabelNewFileClick() {
    if (Busy()) return;
    m_editor->PrepareOpenDialog();
    QFileDialog dialog(this, QStringLiteral("所选文件应确保没有被其它程序占用"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenDialogFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    m_editor->Files().VideoFileName = dialog.selectedFiles().front().toStdString();
    m_editor->FileTranslate();
}

void TForm1::ImageHomeClick(const QPoint& pos) {
    if (Busy()) return;
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    m_editor->ImageHomeClick(ImageHome->IsLightAt(pos), shift);
}

void TForm1::ImageBackgroundDblClick() {
    if (Busy()) return;
    const bool open = m_editor->AppState() == 1;
    m_editor->ImageBackgroundDblClick();
    if (open) LabelNewFileClick();
}

void TForm1::ShowProgress(int position) {
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(position);
    m_editor->View().ProgressBar1 = true;
    ApplyView();
    ProgressBar1->raise();
}

void TForm1::HideProgress() {
    m_editor->View().ProgressBar1 = false;
    ApplyView();
}

void TForm1::ShowTipsText(const QString& text) {
    StaticTextTips->setText(text);
    FitTipsFont();
}

bool TForm1::Busy() const {
    return m_busy || (m_editor && m_editor->AppState() == 4);
}

void TForm1::SetBusy(bool busy) {
    m_busy = busy;
    if (!busy && m_closeWhenIdle && m_editor->AppState() != 4) QTimer::singleShot(0, this, &QWidget::close);
}

int TForm1::EditedLayer() const {
    return m_setup->EditedLayer();
}

void TForm1::ShowEditedLayer(int layer) {
    // The reader's answer is no change of the user's wish: the document stays.
    const QSignalBlocker quiet(m_setup->LabeledEditLayer);
    m_setup->LabeledEditLayer->setText(QString::number(layer));
}

void TForm1::Timer4RemindTimer() {
    const WorkStats& s = m_editor->Stats();
    const RemindContext context{
        m_editor->AppState(),      PanelTips->isVisible(),
        ProgressBar1->isVisible(), m_editor->WaveDragging,
        m_editor->BackgroundDown,  {s.KeyCount, s.ClickCount, s.WheelCount, s.DragCount, s.MagnetCount}};
    const RemindTickResult result = m_tips->Timer4RemindTimer(context);
    if (result.ShowBars) {
        m_editor->View().PanelTips = true;
        m_editor->View().PanelMainState = true;
        ApplyView();
    }
    ApplyTips();
}

void TForm1::ApplyTips() {
    if (UpDownTips->value() != m_tipsBar.Position) {
        const QSignalBlocker quiet(UpDownTips);
        UpDownTips->setValue(m_tipsBar.Position);
    }
    // While the analysis reports in the tips line, its messages stay.
    if (!m_editor->View().ProgressBar1) {
        StaticTextTips->setText(QString::fromStdString(m_tipsBar.Text));
        FitTipsFont();
    }
    if (m_timer4Remind.interval() != m_tipsBar.IntervalMs) m_timer4Remind.setInterval(m_tipsBar.IntervalMs);
    if (m_tipsBar.TimerEnabled != m_timer4Remind.isActive()) {
        if (m_tipsBar.TimerEnabled)
            m_timer4Remind.start();
        else
            m_timer4Remind.stop();
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (m_editor->View().AcceptDrops && m_editor->AppState() <= 1 && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    // Leave the drag first: the open sequence shows boxes and runs for a while.
    QTimer::singleShot(0, this, [this, paths] { m_editor->DropFiles(paths); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (QApplication::activeModalWidget() == nullptr && isActiveWindow() && HandleKey(key->key()))
            return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (watched == LabelNewFile) {
                QTimer::singleShot(0, this, &TForm1::LabelNewFileClick);
                return true;
            }
            for (int i = 0; i < 6; ++i) {
                if (watched == LabelHistory[static_cast<size_t>(i)]) {
                    QTimer::singleShot(0, this, [this, i] {
                        if (!Busy()) m_editor->OpenRecent(i + 1);
                    });
                    return true;
                }
            }
        }
    }
    if (watched == StaticTextTips || watched == UpDownTips) {
        // Resting on the tip keeps it, and pauses the reminder's count.
        if (event->type() == QEvent::Enter) m_tips->TipsMouseEnter();
        if (event->type() == QEvent::Leave) m_tips->TipsMouseLeave();
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) ApplyTips();
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::HandleKey(int key) {
    if (Busy()) return key != Qt::Key_F1;
    switch (key) {
        case Qt::Key_F1:
            ButtonReadmeClick();
            return true;
        case Qt::Key_F8:
            QTimer::singleShot(0, this, &TForm1::ImageSetupClick);
            return true;
        case Qt::Key_F9:
            QTimer::singleShot(0, this, &TForm1::ImageToolClick);
            return true;
        case Qt::Key_F11:
            ToggleFullScreen();
            return true;
        case Qt::Key_QuoteLeft:
            if (m_editor->AppState() > 1) return false;
            FitWindow();
            return true;
        case Qt::Key_Tab:
            if (m_editor->AppState() == 4) return true;
            if (m_editor->AppState() <= 1) {
                m_editor->View().PanelMainState = !m_editor->View().PanelMainState;
                ApplyView();
            } else if (m_editor->View().PanelMainState) {
                m_editor->TransForm1State(isFullScreen() ? 7 : 6);
            } else {
                m_editor->ShowBars();
            }
            return true;
        case Qt::Key_Escape:
            EscapePressed();
            return true;
        default:
            return false;
    }
}

void TForm1::EscapePressed() {
    const int state = m_editor->AppState();
    if (state <= 1) {
        EscapeAtHome();
    } else if (state >= 5 && m_editor->View().PanelMainState && !isFullScreen()) {
        m_editor->TransForm1State(1);
    } else if (state >= 5) {
        // Out of full screen, or the bars back: editing goes on in a normal window.
        if (isFullScreen()) showNormal();
        setMinimumSize(738, 488);
        m_editor->ShowBars();
    }
}

void TForm1::EscapeAtHome() {
    // At home there is no editing state to return to: bring back the border and the bars only.
    if (isFullScreen()) showNormal();
    m_editor->View().PanelMainState = true;
    m_editor->View().PanelTips = true;
    setMinimumSize(738, 488);
    ApplyView();
}

void TForm1::FitWindow() {
    // Back to the size the window starts with, centred on its screen.
    showNormal();
    const QRect screen =
        (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(screen.width() - 16, 982), std::min(screen.height() - 128, 673));
    move(screen.x() + (screen.width() - frameGeometry().width()) / 2,
         screen.y() + (screen.height() - frameGeometry().height()) / 2);
    FormResize();
}

void TForm1::ToggleFullScreen() {
    const FullScreenSwitch next = F11FullScreenSwitch(!isFullScreen(), m_editor->AppState());
    if (next.FullScreen) {
        showFullScreen();
    } else {
        showNormal();
    }
    if (next.RequestState > 0) m_editor->TransForm1State(next.RequestState);
    FormResize();
}

}  // namespace tle
