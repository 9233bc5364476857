#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>

#include "files/media_files.h"
#include "ui/form_look.h"
#include "ui/help_window.h"
#include "ui/key_translation.h"
#include "ui/line_list_window.h"
#include "ui/picture.h"
#include "ui/resources.h"
#include "ui/setup_window.h"
#include "ui/tools_window.h"

namespace tle {

namespace {

// The bytes are read as UTF-8, which matters for paths with Chinese names.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TForm1::TForm1(FormPorts ports) : QWidget(nullptr), m_ports(std::move(ports)) {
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
    // The editor first: the wave panel and the chart are widgets of their own that talk to it.
    m_editor = std::make_unique<Editor>(
        EditorPorts{*this, *this, m_ports.Dialogs, m_ports.Time, m_ports.Store, m_ports.Player, m_ports.Sound,
                    m_ports.Runner, m_ports.Probe, m_ports.Work, m_ports.Speech, m_ports.Picture});
    BuildHome();
    BuildWavePanel();
    BuildMainState();
    BuildPlayPost();
    BuildTips();
    ConnectEditor();
    ConnectTimers();
    ConnectTools();
    BuildLineList();
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    m_editor->FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    m_editor->FormDestroy();
    // The widgets that talk to the editor go before it does.
    delete PaintWav;
    delete PaintBoxToler;
    PaintWav = nullptr;
    PaintBoxToler = nullptr;
}

void TForm1::SetBackgroundColour() {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(24, 24, 27));
    setPalette(p);
    setAutoFillBackground(true);
}

// The controls' own events go to the editor's handlers as they are.
void TForm1::ConnectEditor() {
    Editor& e = *m_editor;
    // The home screen's links open after the click has been handled: the open sequence runs a while.
    connect(LabelNewFile, &LinkLabel::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { m_editor->LabelNewFileClick(); }); });
    for (int i = 0; i < 6; ++i) {
        connect(LabelHistory[static_cast<size_t>(i)], &LinkLabel::clicked, this,
                [this, i] { QTimer::singleShot(0, this, [this, i] { m_editor->OpenRecent(i + 1); }); });
    }
    connect(LabelStrPrev, &LinkLabel::doubleClicked, this, [&e] { e.CaptionDblClick(CaptionKind::kPrev); });
    connect(LabelStr, &LinkLabel::doubleClicked, this, [&e] { e.CaptionDblClick(CaptionKind::kCur); });
    connect(LabelStrNext, &LinkLabel::doubleClicked, this, [&e] { e.CaptionDblClick(CaptionKind::kNext); });
    connect(ImageBackground, &Picture::doubleClicked, this, [&e] { e.ImageBackgroundDblClick(); });
    connect(ImageHome, &Picture::clicked, this,
            [this, &e](const QPoint& pos) { e.ImageHomeClick(ImageHome->IsLightAt(pos), KeysHeld().Shift); });
    connect(ImageSetup, &Picture::clicked, this, [&e] { e.ImageSetupClick(); });
    connect(ImageTool, &Picture::clicked, this, [this, &e] { e.ImageToolClick(KeysHeld().Shift); });
    connect(ButtonReadme, &QPushButton::clicked, this, &TForm1::ShowHelp);
    connect(UpDownTips, &QSpinBox::valueChanged, this, [&e](int position) { e.UpDownTipsMouseUp(position); });
    // Resting on the tip keeps it, and pauses the reminder's count.
    connect(StaticTextTips, &LinkLabel::entered, this, [&e] { e.TipsMouseEnter(); });
    connect(StaticTextTips, &LinkLabel::left, this, [&e] { e.TipsMouseLeave(); });
    connect(UpDownTips, &HoverSpinBox::entered, this, [&e] { e.TipsMouseEnter(); });
    connect(UpDownTips, &HoverSpinBox::left, this, [&e] { e.TipsMouseLeave(); });
    connect(m_setup, &SetupWindow::layerChanged, this,
            [this, &e] { e.LabeledEditLayerChange(m_setup->EditedLayer()); });
    ConnectToggles();
}

void TForm1::ConnectTimers() {
    Editor& e = *m_editor;
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this, &e] {
        e.Tick(SamplePointer());
        ArmTick();
    });
}

// The work runs from the event loop, never inside this call, though a nested loop such as
// ProcessMessages may run it. With the window as context, work still waiting is dropped when the
// window is destroyed.
void TForm1::Post(std::function<void()> work) {
    QTimer::singleShot(0, this, std::move(work));
}

// This is the full width of the screen, taskbars included, unlike the available area used for
// placing the window.
int TForm1::ScreenWidth() const {
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return s->geometry().width();
}

bool TForm1::FullScreen() const {
    return isFullScreen();
}

void TForm1::SetFullScreen(bool on) {
    if (on) {
        showFullScreen();
    } else {
        showNormal();
    }
}

void TForm1::FitWindow() {
    // Back to the size the window starts with, centred on its screen.
    showNormal();
    const QRect screen =
        (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(screen.width() - 16, 982), std::min(screen.height() - 128, 673));
    // Adding the screen's origin keeps the window on its own monitor: on a 1920-wide screen
    // starting at x 1920, a 982-wide frame lands at 1920 + 469 = 2389.
    move(screen.x() + (screen.width() - frameGeometry().width()) / 2,
         screen.y() + (screen.height() - frameGeometry().height()) / 2);
    // Qt sends no resize event when the size stays the same, so the layout is run explicitly.
    FormResize();
}

// Events are pumped after leaving full screen and again after the resize, so the frame is measured
// once pending changes were handled. QRect::right() is the last pixel inside, hence the + 1: on a
// screen from 0 to 1919, a 1000-wide frame at x 1200 moves to 920. A frame wider than the screen
// keeps its left edge visible.
void TForm1::FitClientWidth(int width) {
    if (isFullScreen() || isMaximized()) showNormal();
    QCoreApplication::processEvents();
    resize(width, height());
    QCoreApplication::processEvents();
    const QRect screen =
        (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.right() > screen.right())
        move(std::max(screen.right() + 1 - frame.width(), screen.left()), y());
}

bool TForm1::OtherWindowOpen() const {
    return QApplication::activeModalWidget() != nullptr;
}

// The desktop's viewer shows the help; without one, our own window does.
void TForm1::ShowHelp() {
    if (m_help == nullptr) m_help = new HelpWindow(this);
    OpenHelp(Q(m_ports.HelpFile), *m_help);
}

// Blocks until the setup window closes. The result of exec is not looked at, so CurrentSettings
// alone decides what a cancelled window gives back.
Settings TForm1::ShowSetupWindow(const Settings& shown) {
    m_setup->ShowSettings(shown);
    m_setup->move(geometry().center() - m_setup->rect().center());
    m_setup->exec();
    return m_setup->CurrentSettings();
}

void TForm1::ShowToolsWindow() {
    m_tools->move(geometry().center() - m_tools->rect().center());
    // A tool that finished may have closed the window before it was ever shown.
    if (m_editor->View().ToolsWindowShown) m_tools->exec();
}

std::string TForm1::AskMediaFile() {
    QFileDialog dialog(this, QStringLiteral("所选文件应确保没有被其它程序占用"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(OpenDialogFilters());
    // Wide enough for the name, size, type and date columns side by side, each as wide as its text.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(std::max(dialog.width(), 960), std::max(dialog.height(), 560));
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

std::string TForm1::AskFolder(const std::string& title, const std::string& offered) {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QString::fromStdString(title), QString::fromStdString(offered),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    return chosen.toStdString();
}

// Goes through closeEvent, so the editor can still refuse.
void TForm1::Close() {
    close();
}

// homeShown is emitted last, so its listeners find the toggles set and the window laid out.
void TForm1::FormShow() {
    m_tools->PageControlTools->setCurrentIndex(0);
    m_setup->PageControlSetup->setCurrentIndex(0);
    ApplyToggles(m_editor->View());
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
    // Qt sends a show event each time the window is shown again. The flag is set before FormShow,
    // so a show event nested in it cannot start it twice.
    m_shownOnce = true;
    FormShow();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes can come before the constructor has created the editor.
    if (m_editor) m_editor->ClientResized();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!m_editor->FormCloseQuery()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The open dialog sorts by what a file holds: the names that only ever hold sound go under "音频"
// wherever the list of media puts them, every other media name under "视频".
QStringList OpenDialogFilters() {
    static const QSet<QString> kSoundOnly = {
        QStringLiteral("aac"),  QStringLiteral("ac3"),  QStringLiteral("aif"), QStringLiteral("aifc"),
        QStringLiteral("aiff"), QStringLiteral("alac"), QStringLiteral("amr"), QStringLiteral("ape"),
        QStringLiteral("caf"),  QStringLiteral("cda"),  QStringLiteral("dts"), QStringLiteral("flac"),
        QStringLiteral("m4a"),  QStringLiteral("mka"),  QStringLiteral("mlp"), QStringLiteral("mp3"),
        QStringLiteral("mpl"),  QStringLiteral("oga"),  QStringLiteral("ogg"), QStringLiteral("opus"),
        QStringLiteral("ra"),   QStringLiteral("spx"),  QStringLiteral("tak"), QStringLiteral("tta"),
        QStringLiteral("wav"),  QStringLiteral("wv")};
    QStringList video, sound;
    for (const auto& extension : MediaExtensions) {
        const QString name = QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
        (kSoundOnly.contains(name) ? sound : video).append(QStringLiteral("*.") + name);
    }
    // The last entry takes any file: ffmpeg reads many a media whose name the lists do not know.
    return {QStringLiteral("视频 (%1)").arg(video.join(QLatin1Char(' '))),
            QStringLiteral("音频 (%1)").arg(sound.join(QLatin1Char(' '))), QStringLiteral("有声媒体 (*)")};
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (m_editor->AcceptsDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Addresses that are not local files are left out, so the list may reach DropFiles empty. The
// lambda copies the paths because the event is gone when it runs.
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
    KeyEventFilter(event);
    WheelEventFilter(watched, event);
    return QWidget::eventFilter(watched, event);
}

// Every key of the application while the main window is the active one; a key the focused control
// leaves goes on to its parents, and the editor hears it once. The key always goes on to the control
// that has the focus.
void TForm1::KeyEventFilter(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return;
    // The list of every line passes its keys on, should the desktop give it the keyboard after all.
    if (!isActiveWindow() && (m_lineList == nullptr || !m_lineList->isActiveWindow())) return;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key == m_lastKey && key->timestamp() == m_lastKeyTime) return;
    m_lastKey = key;
    m_lastKeyTime = key->timestamp();
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_ScrollLock && !key->isAutoRepeat())
        m_scrollLock = !m_scrollLock;
    if (event->type() == QEvent::KeyPress) {
        ForwardKey(*key);
    } else {
        m_editor->FormKeyUp(HeldNow(TranslateKey(*key)));
    }
}

// Both editor calls are made for every press, whatever the first returns. Only the second gets the
// keys corrected by HeldNow.
bool TForm1::ForwardKey(const QKeyEvent& event) {
    const KeyEvent key = TranslateKey(event);
    const bool used = m_editor->ApplicationEvents1Message(key);
    m_editor->FormKeyDown(HeldNow(key));
    return used;
}

// The wave panel's cursor follows Shift and Ctrl as they are now: a key event for Shift itself may
// or may not count it as held, depending on the window system.
KeyEvent TForm1::HeldNow(KeyEvent key) const {
    // Other keys keep the modifiers of their own event, so a combination still counts when Ctrl is
    // released before the event is handled.
    if (key.Key == vk::Shift || key.Key == vk::Control) key.Held = KeysHeld();
    return key;
}

}  // namespace tle
