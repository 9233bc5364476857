// Placing the main window's controls: the rules give the rectangles, this file applies them.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "files/settings.h"
#include "ui/form_look.h"
#include "ui/main_window.h"
#include "ui/picture.h"
#include "ui/tolerance_chart_view.h"
#include "ui/wave_panel.h"

namespace tle {

namespace {

constexpr int kTipsHeight = 41;
constexpr int kMainStateHeight = 72;
constexpr int kPlayPostHeight = 25;
constexpr int kProgressHeight = 10;
constexpr int kTipsPixelSize = 32;
constexpr int kTipsMinPixelSize = 14;
// The tolerance chart keeps at least this much of the toolbar right of the clock.
constexpr int kToleranceChartMinWidth = 120;

void Place(QWidget* widget, const LayoutRect& r) {
    widget->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

std::vector<std::string> InstalledFamilies() {
    std::vector<std::string> out;
    for (const QString& family : QFontDatabase::families())
        out.push_back(family.toStdString());
    return out;
}

}  // namespace

void TForm1::FormResize() {
    if (!m_editor) return;
    if (m_editor->AppState() >= 4) ApplyCaptionFonts(m_editor->CaptionFontsFor(height()));
    LayoutMeasures measures;
    measures.ClientWidth = width();
    measures.ClientHeight = height();
    measures.WindowWidth = frameGeometry().width();
    measures.LabelStrHeight = LabelStr->height();
    measures.LabelStrPrevHeight = LabelStrPrev->height();
    measures.LabelLoadAudioWidth = LabelLoadAudio->width();
    measures.ToolbarMinWidth = ImageTimerBG->x() + ImageTimerBG->width() + kToleranceChartMinWidth;
    const FormLayout out = m_editor->FormLayoutFor(measures);

    if (!isFullScreen()) setMinimumSize(out.MinimumSize.Width, out.MinimumSize.Height);
    ImageBackground->setGeometry(rect());
    ImageBackground->lower();
    if (out.HomeLabelsPlaced) {
        const int labelHeight = std::max(out.LabelHistory[0].Top - out.LabelNewFile.Top - 8, 20);
        LabelNewFile->setGeometry(out.LabelNewFile.Left, out.LabelNewFile.Top, out.LabelHistory[0].Width,
                                  labelHeight);
        for (size_t i = 0; i < 6; ++i) {
            const LayoutRect& r = out.LabelHistory[i];
            LabelHistory[i]->setGeometry(r.Left, r.Top, r.Width, labelHeight);
        }
    }
    if (out.LabelLoadAudioVisible) LabelLoadAudio->move(out.LabelLoadAudio.Left, out.LabelLoadAudio.Top);
    Place(VideoWind, out.VideoFillsParent ? LayoutRect{0, 0, width(), height()} : out.VideoWind);
    PlacePlayer(out.VideoFillsParent ? LayoutRect{0, 0, width(), height()} : out.Player);
    if (out.ScrollImagesPlaced) {
        Place(ImageScrL, out.ImageScrL);
        Place(ImageScrR, out.ImageScrR);
    }
    Place(PanelWav, out.PanelWav);
    PaintWav->setGeometry(PanelWav->rect());
    if (out.WaveButtonsPlaced) {
        Place(ImageWavL, out.ImageWavL);
        Place(ImageWavR, out.ImageWavR);
    }
    LabelStr->move(LabelStr->x(), out.LabelStrTop);
    LabelStrPrev->move(LabelStrPrev->x(), out.LabelStrPrevTop);
    LabelStrNext->move(LabelStrNext->x(), out.LabelStrNextTop);
    // The pictures lie beneath the video, as if drawn on the window itself: the full-screen picture
    // covers the wave buttons, which would otherwise sit over the ends of the floating wave panel
    // and jump the play position whenever the pointer passed there.
    VideoWind->lower();
    for (Picture* picture : {ImageWavL, ImageWavR, ImageScrL, ImageScrR, ImageBackground})
        picture->lower();
    LayoutBars();
}

// The picture inside the video area has its own size: when enlarged it is a sixth taller than the
// area at the bottom, and the area cuts that sixth off. A layout of the area's own keeps its
// children instead.
void TForm1::PlacePlayer(const LayoutRect& place) {
    if (VideoWind->layout() != nullptr) return;
    for (QWidget* picture : VideoWind->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Place(picture, place);
}

void TForm1::ApplyCaptionFonts(const CaptionFonts& fonts) {
    const CaptionFontSizes& sizes = fonts.Sizes;
    QFont current = SongFont(sizes.Current);
    QFont neighbour = SongFont(sizes.Neighbour);
    if (sizes.UseSubFont) {
        const QString family =
            QString::fromStdString(ChooseSubFontName(fonts.SubFontName, InstalledFamilies()));
        current = QFont(family, sizes.Current);
        neighbour = QFont(family, sizes.Neighbour);
    }
    LabelStr->setFont(current);
    LabelStrPrev->setFont(neighbour);
    LabelStrNext->setFont(neighbour);
    for (QLabel* label : {LabelStr, LabelStrPrev, LabelStrNext}) {
        label->setFixedHeight(QFontMetrics(label->font()).boundingRect(QStringLiteral("中")).height());
    }
    FitShownCaptions();
}

// The bars lie along the bottom edge in this order from below: progress, tips or play position,
// main toolbar.
void TForm1::LayoutBars() {
    const int w = width();
    int bottom = height();
    ProgressBar1->setGeometry(0, bottom - kProgressHeight, w, kProgressHeight);
    if (PanelTips->isVisibleTo(this)) {
        bottom -= kTipsHeight;
        PanelTips->setGeometry(0, bottom, w, kTipsHeight);
        PanelTipsResize();
    }
    if (PanelPlayPost->isVisibleTo(this)) {
        bottom -= kPlayPostHeight;
        PanelPlayPost->setGeometry(0, bottom, w, kPlayPostHeight);
        PanelPlayPostResize();
    }
    if (PanelMainState->isVisibleTo(this)) {
        bottom -= kMainStateHeight;
        PanelMainState->setGeometry(0, bottom, w, kMainStateHeight);
        PanelMainStateResize();
    }
    for (QWidget* bar : {PanelMainState, PanelPlayPost, PanelTips, static_cast<QWidget*>(ProgressBar1)})
        bar->raise();
}

void TForm1::PanelMainStateResize() {
    const ToleranceBarLayout bar =
        tle::PanelMainStateResize(PanelMainState->width(), ImageTimerBG->x(), ImageTimerBG->width());
    const int left = ImageTimerBG->x() + ImageTimerBG->width();
    const int width = std::max(bar.PaintBoxTolerWidth, 0);
    PaintBoxToler->setGeometry(left, 0, width, kMainStateHeight);
    LabelTolerSrt->resize(bar.LabelTolerSrtWidth, 16);
    LabelTolerSrt->raise();
    m_editor->ToleranceChartResized({left, width, kMainStateHeight, bar.LabelTolerSrtWidth, 16});
}

void TForm1::PanelPlayPostResize() {
    const int w = PanelPlayPost->width();
    ImagePPLH->setGeometry(0, 0, 26, kPlayPostHeight);
    ImagePPRH->setGeometry(w - 26, 0, 26, kPlayPostHeight);
    ImagePPP->resize(14, kPlayPostHeight);
    ShowProgress(m_editor->PanelPlayPostResize(w));
}

void TForm1::PanelTipsResize() {
    const TipsBarLayout bar =
        tle::PanelTipsResize(PanelTips->width(), ButtonReadme->width(), UpDownTips->width());
    UpDownTips->move(bar.UpDownTipsLeft, 3);
    // The progress bar lies over the tips bar's lower edge while it shows: the tip keeps above it.
    const int height = kTipsHeight - (ProgressBar1->isVisibleTo(this) ? kProgressHeight : 0);
    StaticTextTips->setGeometry(bar.StaticTextTipsLeft, 0, std::max(bar.StaticTextTipsWidth, 0), height);
    FitTipsFont();
}

// A tip wider or taller than its line is drawn smaller rather than cut off; the blanks that
// centre the short tips take no room of their own.
void TForm1::FitTipsFont() {
    QFont font = StaticTextTips->font();
    const QString shown = StaticTextTips->text().trimmed();
    const int room = StaticTextTips->width() - 4;
    int size = kTipsPixelSize;
    auto tooBig = [&](int pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(shown) > room ||
               metrics.ascent() + metrics.descent() > StaticTextTips->height() + 4;
    };
    while (size > kTipsMinPixelSize && tooBig(size))
        --size;
    font.setPixelSize(size);
    if (StaticTextTips->font().pixelSize() != size) StaticTextTips->setFont(font);
}

}  // namespace tle
