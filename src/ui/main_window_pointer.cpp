// The main window's pointer: where it is for the editor's ticks, the mouse on the picture, the wave
// panel, the progress bar and the tolerance chart, and the cursors and pictures that tell the speed.
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/key_translation.h"
#include "ui/main_window.h"
#include "ui/picture.h"
#include "ui/tolerance_chart_view.h"
#include "ui/tools_window.h"
#include "ui/wave_panel.h"

namespace tle {

namespace {}  // namespace

HeldKeys TForm1::KeysHeld() const {
    // Asks the system for the keys as they are now, not as of the last event delivered, so it can
    // be called outside a key or mouse handler, as the tab change in ConnectTools does.
    return TranslateHeld(QGuiApplication::queryKeyboardModifiers());
}

bool TForm1::PlayerHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    // Focus is null when no widget of the program has it. A player widget placed inside the video
    // area counts as the area itself.
    return focus != nullptr && (focus == VideoWind || VideoWind->isAncestorOf(focus));
}

PointerSample TForm1::SamplePointer() const {
    PointerSample at;
    if (isActiveWindow()) {
        at.Active = ActiveWindow::kMain;
    } else if (m_tools->isVisible() && m_tools->isActiveWindow()) {
        at.Active = ActiveWindow::kTools;
    } else {
        at.Active = ActiveWindow::kNone;
    }
    // The window's place is the corner of its outer frame on the screen, while X and Y below are
    // client pixels; the two differ by the title bar and borders.
    const QRect frame = frameGeometry();
    at.WindowLeft = frame.left();
    at.WindowTop = frame.top();
    const QPoint local = mapFromGlobal(QCursor::pos());
    // Outside the client both coordinates become -1, even if only one is out of range. In a client
    // 800 wide the last column is 799, so a pointer at (800, 10) gives (-1, -1).
    at.InClient = rect().contains(local);
    at.X = at.InClient ? local.x() : -1;
    at.Y = at.InClient ? local.y() : -1;
    at.ScrollLock = m_scrollLock;
    return at;
}

// The speed cursor goes on the picture and on the side pictures; the background takes it only while
// the pointer is over the picture.
void TForm1::ShowPointer(const PointerLook& look) {
    if (look.PlayerCursor > 0) m_playerCursor = look.PlayerCursor;
    const QCursor& speed = m_cursors->Cursor(m_playerCursor);
    if (m_playerCursor > 0) {
        for (QWidget* shown : {static_cast<QWidget*>(VideoWind), static_cast<QWidget*>(ImageScrL),
                               static_cast<QWidget*>(ImageScrR)})
            shown->setCursor(speed);
    }
    if (look.BackgroundPlayerCursor && m_playerCursor > 0) {
        ImageBackground->setCursor(speed);
    } else {
        ImageBackground->setCursor(Qt::ArrowCursor);
    }
    if (look.WindowDefaultCursor) setCursor(Qt::ArrowCursor);
    if (look.MouseIcon >= 1 && look.MouseIcon <= 8) ShowMouseIcon(look.MouseIcon);
}

void TForm1::ShowMouseIcon(int numb) {
    // The tle:: is needed: inside the class the plain name finds this method, which returns
    // nothing. The answer has eight entries, so ImageMouse must not hold more than that.
    const std::array<bool, 8> shown = tle::ShowMouseIcon(numb);
    for (size_t i = 0; i < ImageMouse.size(); ++i)
        ImageMouse[i]->setVisible(shown[i]);
}

// There is no default case, so a value outside the list would leave the cursor unchanged.
void TForm1::ShowWaveCursor(WaveCursor cursor) {
    switch (cursor) {
        case WaveCursor::kText:
            PaintWav->setCursor(Qt::IBeamCursor);
            return;
        case WaveCursor::kDrag:
            PaintWav->setCursor(Qt::OpenHandCursor);
            return;
        case WaveCursor::kMultiDrag:
            PaintWav->setCursor(Qt::SizeAllCursor);
            return;
        case WaveCursor::kSizeWE:
            PaintWav->setCursor(Qt::SizeHorCursor);
            return;
        case WaveCursor::kGroupDrag:
            // Taken from m_cursors, which also supplies the speed cursors; the other cases use
            // Qt's standard shapes.
            PaintWav->setCursor(m_cursors->Cursor(15));
            return;
    }
}

void TForm1::ShowWindowCursor(WindowCursor cursor, bool playerDefault) {
    if (cursor == WindowCursor::kDrag) {
        setCursor(Qt::ClosedHandCursor);
        // The background has a cursor of its own from ShowPointer, which would hide the window's,
        // so both are set together. A value that is neither drag nor default changes neither.
        ImageBackground->setCursor(Qt::ClosedHandCursor);
    } else if (cursor == WindowCursor::kDefault) {
        setCursor(Qt::ArrowCursor);
        ImageBackground->setCursor(Qt::ArrowCursor);
    }
    // Only the video area is reset. m_playerCursor keeps its number, so the next ShowPointer
    // brings the speed cursor back.
    if (playerDefault) VideoWind->setCursor(Qt::ArrowCursor);
}

void TForm1::ShowProgress(const ProgressBarPlace& place) {
    // Must match the width of the end caps in PanelPlayPostResize. On a panel 1000 wide the right
    // cap starts at 974, so a track of 948 from x = 26 just reaches it.
    constexpr int kCap = 26;
    const int h = PanelPlayPost->height();
    ImagePPR->setGeometry(kCap, 0, std::max(place.TrackWidth, 1), h);
    // Widths are kept at 1 or more, so a played width of 0 still gives a valid rectangle; the next
    // line hides the piece in that case.
    ImagePPL->setGeometry(kCap, 0, std::max(place.PlayedWidth, 1), h);
    ImagePPL->setVisible(place.PlayedWidth > 0);
    // The marker's left edge is used as given, with no cap added, so it must already be counted
    // from the panel's left edge.
    ImagePPP->setGeometry(place.MarkerLeft, 0, ImagePPP->width(), h);
}

void TForm1::RepaintToleranceChart() {
    // Only asks for a repaint. Qt joins several requests into one paint event, which
    // ToleranceChartEvent passes to PaintToleranceChart.
    PaintBoxToler->update();
}

void TForm1::ShowToleranceHint(const ToleranceHintView& hint) {
    LabelTolerSrt->setText(QString::fromStdString(hint.Text));
    // Only the place changes here; the label keeps the size PanelMainStateResize gave it.
    LabelTolerSrt->move(hint.Left, hint.Top);
    LabelTolerSrt->setVisible(hint.Visible);
    if (hint.Visible) LabelTolerSrt->raise();
}

// Shares the title bar with ApplyControls, which writes the view's caption over this text on the
// next apply.
void TForm1::ShowStatus(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
}

// Every wheel turn over the main window while it is the active one, heard once although it goes on
// to the parents of the control under the pointer; it always goes on.
void TForm1::WheelEventFilter(QObject* watched, QEvent* event) {
    // The widget test guards the cast on the next line, since a filter may also be handed objects
    // that are not widgets.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType() || !isActiveWindow()) return;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) return;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Qt offers an unaccepted turn to the parent next, with the same timestamp. A turn over a side
    // picture is counted there, and when the window then gets it, the last widget lies inside the
    // window and the turn is skipped.
    if (wheel->timestamp() == m_lastWheelTime && m_lastWheel != nullptr && widget->isAncestorOf(m_lastWheel))
        return;
    m_lastWheel = widget;
    m_lastWheelTime = wheel->timestamp();
    // Taken from the screen position, because the event's own position is relative to whichever
    // widget received it.
    const QPoint at = mapFromGlobal(wheel->globalPosition().toPoint());
    WheelEvent turn;
    // Qt counts in eighths of a degree, so a usual notch is 120, positive when turned away from
    // the user. A purely sideways turn gives 0.
    turn.Delta = wheel->angleDelta().y();
    turn.Held = TranslateHeld(wheel->modifiers());
    turn.ButtonHeld = wheel->buttons() != Qt::NoButton;
    m_editor->FormMouseWheel(turn, at.x(), at.y());
}

void TForm1::ConnectToggles() {
    Editor& e = *m_editor;
    // The window's background and the pictures beside the video (these only take presses), at the
    // pointer's place in the client. The pictures still hear their own clicks.
    const auto inClient = [this](QWidget* widget, const QMouseEvent& mouse) {
        return PointerOf(mouse, widget->mapTo(this, mouse.position().toPoint()));
    };
    connect(ImageBackground, &Picture::mousePressed, this,
            [this, &e, inClient](QMouseEvent* m) { e.FormMouseDown(inClient(ImageBackground, *m)); });
    connect(ImageBackground, &Picture::mouseMoved, this,
            [this, &e, inClient](QMouseEvent* m) { e.FormMouseMove(inClient(ImageBackground, *m)); });
    connect(ImageBackground, &Picture::mouseReleased, this, [&e] { e.FormMouseUp(); });
    for (Picture* side : {ImageScrL, ImageScrR}) {
        connect(side, &Picture::mousePressed, this,
                [side, &e, inClient](QMouseEvent* m) { e.FormMouseDown(inClient(side, *m)); });
    }
    connect(ImageWavL, &Picture::clicked, this, [&e] { e.ImageWavLClick(); });
    connect(ImageWavR, &Picture::clicked, this, [&e] { e.ImageWavRClick(); });
    // Reaching a wave button with the pointer jumps as a click does.
    connect(ImageWavL, &Picture::entered, this, [&e] { e.ImageWavLClick(); });
    connect(ImageWavR, &Picture::entered, this, [&e] { e.ImageWavRClick(); });
    // The progress bar: the caps jump; the track, the played part and the marker take presses and
    // drags at the pointer's place across the window.
    connect(ImagePPLH, &Picture::pressed, this, [&e] { e.ImagePPLHMouseDown(); });
    connect(ImagePPRH, &Picture::pressed, this, [&e] { e.ImagePPRHMouseDown(); });
    for (Picture* piece : {ImagePPR, ImagePPL, ImagePPP}) {
        connect(piece, &Picture::pressed, this,
                [this, piece, &e](const QPoint& at) { e.ProgressMouseDown(piece->mapTo(this, at).x()); });
        connect(piece, &Picture::moved, this,
                [this, piece, &e](const QPoint& at) { e.ProgressMouseMove(piece->mapTo(this, at).x()); });
        connect(piece, &Picture::released, this, [&e] { e.ProgressMouseUp(); });
        connect(piece, &Picture::left, this, [&e] { e.ProgressMouseUp(); });
    }
    const std::pair<Picture*, ToolbarImage> toggles[] = {
        {ImageDialog, ToolbarImage::kDialog}, {ImageDialogOnly, ToolbarImage::kDialogOnly},
        {ImageFish, ToolbarImage::kFish},     {ImageHeadTail, ToolbarImage::kHeadTail},
        {ImageFlat, ToolbarImage::kFlat},     {ImageLoop, ToolbarImage::kLoop},
        {ImagePitch, ToolbarImage::kPitch},   {ImageRhythm, ToolbarImage::kRhythm},
        {ImageEye, ToolbarImage::kEye},       {ImageGlasses, ToolbarImage::kGlasses},
        {ImageSN, ToolbarImage::kSN},         {ImageSNgray, ToolbarImage::kSNgray},
    };
    for (const auto& [picture, image] : toggles)
        connect(picture, &Picture::clicked, this, [&e, image] { e.ClickToolbar(image); });
}

// Each pair shows the picture that tells the current state.
void TForm1::ApplyToggles(const FormView& v) {
    // True for second selects the right-hand picture of the pair, false the left-hand one.
    const auto pair = [this](bool second, Picture* first, Picture* other) {
        if (second) {
            ShowToggle(other, first);
        } else {
            ShowToggle(first, other);
        }
    };
    pair(v.ImageDialogOnly, ImageDialog, ImageDialogOnly);
    pair(v.ImageHeadTail, ImageFish, ImageHeadTail);
    pair(v.ImageLoop, ImageFlat, ImageLoop);
    // This flag and ImageSN are named after the left-hand picture, unlike the others, so they are
    // negated: ImagePitch true gives second = false and selects ImagePitch.
    pair(!v.ImagePitch, ImagePitch, ImageRhythm);
    pair(v.ImageGlasses, ImageEye, ImageGlasses);
    pair(!v.ImageSN, ImageSN, ImageSNgray);
}

}  // namespace tle
