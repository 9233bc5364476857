// Placing the main window's controls for the current state and client size.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "app/caption_fonts.h"
#include "files/settings.h"
#include "ui/form_look.h"
#include "ui/main_window.h"
#include "ui/picture.h"

namespace tle {

namespace {

constexpr int kTipsHeight = 41;
constexpr int kMainStateHeight = 72;
constexpr int kPlayPostHeight = 25;
constexpr int kWavHeight = 220;
constexpr int kWavButtonWidth = 150;

int RoundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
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
    const int state = m_editor->AppState();
    ImageBackground->setGeometry(rect());
    ImageBackground->lower();
    if (state >= 4) ApplyCaptionFonts();
    if (state <= 1) {
        LayoutHome();
    } else if (state == 4) {
        LabelLoadAudio->move((width() - LabelLoadAudio->width()) / 2,
                             PanelWav->y() + PanelWav->height() + 10);
    } else {
        LayoutEditing();
    }
    LayoutBars();
}

void TForm1::ApplyCaptionFonts() {
    const Settings settings = LoadSettings(m_ports.Profile);
    const CaptionFontSizes sizes = CaptionFontsFor(settings.SubFontSize, height());
    QFont current = SongFont(sizes.Current);
    QFont neighbour = SongFont(sizes.Neighbour);
    if (sizes.UseSubFont) {
        const QString family =
            QString::fromStdString(ChooseSubFontName(settings.SubFontName, InstalledFamilies()));
        current = QFont(family, sizes.Current);
        neighbour = QFont(family, sizes.Neighbour);
    }
    LabelStr->setFont(current);
    LabelStrPrev->setFont(neighbour);
    LabelStrNext->setFont(neighbour);
    for (QLabel* label : {LabelStr, LabelStrPrev, LabelStrNext}) {
        label->setFixedHeight(QFontMetrics(label->font()).boundingRect(QStringLiteral("中")).height());
    }
}

void TForm1::LayoutBars() {
    const int w = width();
    int bottom = height();
    ProgressBar1->setGeometry(0, bottom - 10, w, 10);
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

void TForm1::LayoutHome() {
    const int w = width(), h = height();
    const int u = (h - kTipsHeight - kMainStateHeight) / 9;
    const int left = frameGeometry().width() / 10;
    LabelNewFile->setGeometry(left, 2 * u, w - 2 * left, std::max(u - 8, 20));
    int top = 2 * u;
    for (QLabel* label : LabelHistory) {
        top += u;
        label->setGeometry(left, top, w - 2 * left, std::max(u - 8, 20));
    }
    // The places the editing screen starts from.
    const int wavTop = h - kWavHeight - (kMainStateHeight + 3 * kPlayPostHeight);
    PanelWav->setGeometry(kWavButtonWidth, wavTop, w - 2 * kWavButtonWidth, kWavHeight);
    PaintWav->setGeometry(PanelWav->rect());
    LabelStr->move(LabelStr->x(), wavTop - LabelStr->height());
    const int videoHeight = LabelStr->y() - 4;
    const int videoWidth = videoHeight * 16 / 9;
    VideoWind->setGeometry((w - videoWidth) / 2, 0, videoWidth, videoHeight);
    LabelLoadAudio->hide();
}

void TForm1::LayoutEditing() {
    const int state = m_editor->AppState();
    const int w = width(), h = height();
    const MediaInfo& media = m_editor->Media();
    if (state == 7) {
        const int margin = std::clamp(LoadSettings(m_ports.Profile).FullScreenWavMargin, 0, 100);
        const int left = std::max(w / 16, 72);
        PanelWav->setGeometry(left, std::max((100 - margin) * h / 100 - kWavHeight, 0), w - 2 * left,
                              kWavHeight);
        VideoWind->setGeometry(rect());
    } else {
        setMinimumSize(state == 5 ? 738 : 548, 636);
        const int bars = state == 5 ? kMainStateHeight + 3 * kPlayPostHeight : 2 * kPlayPostHeight;
        const int available = h - LabelStr->height() - 4 - kWavHeight - bars;
        // A media without a picture keeps the home screen's 16:9 area.
        const double aspect = media.VideoSourceHeight > 0
                                  ? static_cast<double>(media.VideoSourceWidth) / media.VideoSourceHeight
                                  : 16.0 / 9.0;
        const int enlarged = RoundEven(aspect * available * 1.3333);
        int used = enlarged;
        if (enlarged <= w) {
            const int d = RoundEven(available / 6.0);
            VideoWind->setGeometry((w - enlarged) / 2, -d, enlarged, available + d);
        } else {
            used = RoundEven(aspect * available);
            VideoWind->setGeometry((w - used) / 2, 0, used, available);
        }
        const int scr = RoundEven(available / 20.0);
        ImageScrL->setGeometry((w - used) / 2 - scr, 0, scr, available);
        ImageScrR->setGeometry((w - used) / 2 + used, 0, scr, available);
        PanelWav->setGeometry(kWavButtonWidth, h - kWavHeight - bars, w - 2 * kWavButtonWidth, kWavHeight);
    }
    PaintWav->setGeometry(PanelWav->rect());
    LabelStr->move(LabelStr->x(), PanelWav->y() - LabelStr->height());
    const int neighbourTop = LabelStr->y() + RoundEven(0.8 * (LabelStr->height() - LabelStrPrev->height()));
    LabelStrPrev->move(LabelStrPrev->x(), neighbourTop);
    LabelStrNext->move(LabelStrNext->x(), neighbourTop);
    ImageWavL->move(0, PanelWav->y());
    ImageWavR->move(w - ImageWavR->width(), PanelWav->y());
    VideoWind->lower();
    ImageBackground->lower();
}

void TForm1::PanelMainStateResize() {
    const int right = ImageTimerBG->x() + ImageTimerBG->width();
    PaintBoxToler->setGeometry(right + 8, 8, std::max(PanelMainState->width() - right - 16, 0), 56);
    LabelTolerSrt->setFixedWidth(std::max(PaintBoxToler->width() / 2, 200));
}

void TForm1::PanelPlayPostResize() {
    const int w = PanelPlayPost->width();
    ImagePPLH->setGeometry(0, 0, 26, kPlayPostHeight);
    ImagePPRH->setGeometry(w - 26, 0, 26, kPlayPostHeight);
    const int track = std::max(w - 52, 1);
    ImagePPR->setGeometry(26, 0, track, kPlayPostHeight);
    const double fraction =
        m_editor->Media().MediaLength > 0
            ? std::clamp(static_cast<double>(m_editor->PlayPos()) / 10.0 / m_editor->Media().MediaLength, 0.0,
                         1.0)
            : 0.0;
    const int played = RoundEven(track * fraction);
    ImagePPL->setGeometry(26, 0, std::max(played, 1), kPlayPostHeight);
    ImagePPL->setVisible(played > 0);
    ImagePPP->setGeometry(26 + played - 7, 0, 14, kPlayPostHeight);
}

void TForm1::PanelTipsResize() {
    const int textLeft = ButtonReadme->width() + 16;
    const int upDownLeft = PanelTips->width() - UpDownTips->width() - 16;
    UpDownTips->move(upDownLeft, 3);
    StaticTextTips->setGeometry(textLeft, 0, std::max(upDownLeft - textLeft - 4, 0), kTipsHeight);
}

}  // namespace tle
