// The main window's views: the state the editor applies when it changes, and the narrow updates of
// its display tick.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "ui/form_look.h"
#include "ui/main_window.h"
#include "ui/picture.h"
#include "ui/setup_window.h"
#include "ui/tolerance_chart_view.h"
#include "ui/tools_window.h"
#include "ui/wave_panel.h"

namespace tle {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Asks the editor when it next wants to run and sets the one timer to that; no answer stops it.
// Starting a running timer replaces its old interval, so repeated calls do not pile up ticks.
void TForm1::ArmTick() {
    const std::optional<int64_t> next = m_editor->NextTickInMs();
    if (!next) {
        m_tick.stop();
        return;
    }
    // QTimer takes an int, so long waits are cut to 1 << 30 ms, about 12 days: a wait of
    // 3,000,000,000 ms would not fit and becomes 1,073,741,824.
    m_tick.start(static_cast<int>(std::min<int64_t>(*next, 1 << 30)));
}

// Pushes one whole view into the window. FormResize comes last, so that it works with the
// visibility and texts just applied.
void TForm1::ApplyState(const FormView& v, const TimerSet& /*timers: the editor schedules its tick itself*/) {
    ApplyControls(v);
    ApplyLineList(v);
    ApplyTips(v);
    ApplyTools(v);
    ArmTick();
    if (m_editor->AppState() <= 1) FormResize();
}

void TForm1::ApplyControls(const FormView& v) {
    setWindowTitle(Q(v.Caption));
    setAcceptDrops(v.AcceptDrops);
    VideoWind->setVisible(v.VideoWind);
    LabelStrPrev->setVisible(v.LabelStrPrev);
    LabelStr->setVisible(v.LabelStr);
    LabelStrNext->setVisible(v.LabelStrNext);
    const std::string* texts[] = {&v.LabelStrPrevText, &v.LabelStrText, &v.LabelStrNextText};
    // Only the caption texts come from the view; place, width, alignment and colour stay as
    // ShowCaption last stored them. Fitting measures all three texts, so it is skipped when none
    // differs.
    bool textsChanged = false;
    for (size_t i = 0; i < 3; ++i) {
        textsChanged = textsChanged || m_captions[i].Caption != *texts[i];
        m_captions[i].Caption = *texts[i];
    }
    if (textsChanged) FitShownCaptions();
    PanelWav->setVisible(v.PanelWav);
    ProgressBar1->setValue(v.ProgressPosition);
    // This has to be read before setVisible below. isVisibleTo ignores whether the window itself
    // is shown; isVisible would be false in a hidden window and report a change that did not
    // happen.
    const bool progressWas = ProgressBar1->isVisibleTo(this);
    ProgressBar1->setVisible(v.ProgressBar1);
    if (v.ProgressBar1) ProgressBar1->raise();
    if (progressWas != v.ProgressBar1) PanelTipsResize();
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
    ApplyToggles(v);
}

// The tool window's controls, and the settings window's layer field. Texts the user types are set
// only when the editor changes them, so that an apply while typing keeps what was typed.
void TForm1::ApplyTools(const FormView& v) {
    ToolsWindow& t = *m_tools;
    // Holds the texts last taken from the editor, not what the fields contain now. If the editor's
    // value stays "10" while the user types "12", now equals was and "12" is kept; once the editor
    // moves to "20", the field is overwritten.
    FormView& shown = m_toolsShown;
    const auto text = [](QLineEdit* edit, const std::string& now, std::string& was) {
        if (now == was) return;
        was = now;
        // setText moves the cursor to the end and clears the undo history, so a field that already
        // holds the text is left alone.
        if (edit->text() != Q(now)) edit->setText(Q(now));
    };
    t.LabelSubCurr->setText(Q(v.LabelSubCurr));
    text(t.EditSub, v.EditSubText, shown.EditSubText);
    text(t.InputStep, v.InputStep, shown.InputStep);
    text(t.EditConvert, v.EditConvert, shown.EditConvert);
    t.EditSub->setEnabled(v.EditSubEnabled);
    t.ButtonSaveSub->setEnabled(v.ButtonSaveSub);
    t.ButtonPreSub->setEnabled(v.ButtonPreSub);
    t.ButtonNextSub->setEnabled(v.ButtonNextSub);
    // While the auto-timing works only its button (now the stop button) answers.
    const bool free = !v.ToolsWorking;
    // Only the tab bar is disabled. Disabling the tab widget would disable the controls on its
    // pages too, whatever their own setting.
    t.PageControlTools->tabBar()->setEnabled(free);
    for (QWidget* w :
         std::initializer_list<QWidget*>{t.RadioButton1, t.RadioButton2, t.TrackBarAutoAdj, t.InputStep})
        w->setEnabled(free);
    t.ButtonSkipR->setEnabled(v.ButtonSkipR && free);
    t.ButtonSkipB->setEnabled(v.ButtonSkipB && free);
    t.ButtonAutoAdjBegin->setEnabled(v.ButtonAutoAdjBegin && free);
    t.ButtonAutoTime->setEnabled(v.ButtonAutoTime);
    t.ButtonAutoTime->setText(Q(v.ButtonAutoTimeCaption));
    t.LabelAutoTime->setText(Q(v.LabelAutoTime));
    t.ButtonConvert->setEnabled(v.ButtonConvert);
    t.ButtonSaveAsTxt->setEnabled(v.ButtonSaveAsTxt);
    t.ButtonSave2L->setEnabled(v.ButtonSave2L);
    t.ButtonReLoadTxt->setEnabled(v.ButtonReLoadTxt);
    t.ButtonSaveAs->setEnabled(v.ButtonSaveAs);
    t.ButtonSaveAs->setText(Q(v.ButtonSaveAsCaption));
    t.ButtonSaveAsTxt->setToolTip(Q(v.ButtonSaveAsTxtHint));
    t.ButtonSave2L->setToolTip(Q(v.ButtonSave2LHint));
    t.ButtonSaveAs->setToolTip(Q(v.ButtonSaveAsHint));
    t.ButtonCutVideo->setEnabled(v.ButtonCutVideo);
    t.ButtonCutVideo->setVisible(v.ButtonCutVideoShown);
    t.Label24->setVisible(v.Label24Shown);
    t.LabelCheckSummary->setText(Q(v.LabelCheckSummary));
    t.ButtonFixTiming->setEnabled(v.ButtonFixTiming);
    // setPlainText resets the cursor and the scroll position, so an unchanged text is not set
    // again.
    if (t.MemoUnfixed->toPlainText() != Q(v.MemoUnfixed)) t.MemoUnfixed->setPlainText(Q(v.MemoUnfixed));
    t.ShowAlignFace(v.MagnetFace);
    {
        // Without the blocker, setValue would reach the editor's TrackBarAutoAdjChange as if the
        // user had moved the slider.
        const QSignalBlocker quiet(t.TrackBarAutoAdj);
        t.TrackBarAutoAdj->setValue(v.TrackBarAutoAdj);
        // The blocked signal reaches no one, so the tool window's own handler is called by hand.
        t.TrackBarAutoAdjChange();
    }
    // A tab set from the view must not come back through ToolsTabShown as a choice of the user.
    if (t.PageControlTools->currentIndex() != v.ToolsTab) {
        const QSignalBlocker quiet(t.PageControlTools);
        t.PageControlTools->setCurrentIndex(v.ToolsTab);
    }
    // This only closes the window; a view that wants it shown does not open it here. done also
    // sets the dialog's result and emits finished, which a plain hide would not.
    if (!v.ToolsWindowShown && t.isVisible()) t.done(QDialog::Accepted);
    if (m_setup->EditedLayer() != v.LabeledEditLayer) {
        // The reader's answer is no change of the user's wish: the document stays.
        const QSignalBlocker quiet(m_setup->LabeledEditLayer);
        m_setup->LabeledEditLayer->setText(QString::number(v.LabeledEditLayer));
    }
}

// Both controls are touched only on a difference: the spin box with its signals blocked, and the
// text so that the font is fitted again only for new words.
void TForm1::ApplyTips(const FormView& v) {
    if (UpDownTips->value() != v.UpDownTips) {
        const QSignalBlocker quiet(UpDownTips);
        UpDownTips->setValue(v.UpDownTips);
    }
    if (StaticTextTips->text() != Q(v.StaticTextTips)) {
        StaticTextTips->setText(Q(v.StaticTextTips));
        FitTipsFont();
    }
}

void TForm1::ShowClock(const std::string& text) {
    LabelBigTime->setText(Q(text));
}

// Replaces the slot's whole record, unlike ApplyControls, which replaces just the text. All three
// captions are then fitted again, because FitCaptions places them together.
void TForm1::ShowCaption(CaptionSlot slot, const CaptionLabel& label) {
    const size_t i = slot == CaptionSlot::Prev ? 0 : slot == CaptionSlot::Cur ? 1 : 2;
    m_captions[i] = label;
    FitShownCaptions();
}

// Each caption sits over its subtitle's span and shows its whole text, grown past the span where
// the text is wider, shortened visibly only when even the window is too narrow for it.
void TForm1::FitShownCaptions() {
    // The order Prev, Cur, Next is shared by labels, m_captions, boxes and placed, and by the slot
    // numbers in ShowCaption; change it in all of them or in none.
    QLabel* const labels[] = {LabelStrPrev, LabelStr, LabelStrNext};
    CaptionBox boxes[3];
    // Every text is measured before any label is placed, since FitCaptions needs the three boxes
    // at once. A text 200 pixels wide in a font with an average character of 9 asks for 200 + 9 /
    // 2 = 204.
    for (size_t i = 0; i < 3; ++i) {
        const QFontMetrics metrics(labels[i]->font());
        // A little room beside the text, so that its last stroke is not cut by the label's edge.
        boxes[i] = {m_captions[i].Left, m_captions[i].Width,
                    metrics.horizontalAdvance(Q(m_captions[i].Caption)) + metrics.averageCharWidth() / 2};
    }
    const CaptionFits fits = FitCaptions(boxes[0], boxes[1], boxes[2], width());
    const CaptionFit* placed[] = {&fits.Prev, &fits.Cur, &fits.Next};
    for (size_t i = 0; i < 3; ++i) {
        QLabel* shown = labels[i];
        const CaptionLabel& label = m_captions[i];
        const CaptionFit& fit = *placed[i];
        const QString text = Q(label.Caption);
        // The shortened text goes to the label alone. m_captions keeps the full one, so a later
        // fit with more room can show it whole again.
        shown->setText(fit.Elided ? QFontMetrics(shown->font()).elidedText(text, Qt::ElideRight, fit.Width)
                                  : text);
        // Fitting works across the window only; the label keeps its own top and height.
        shown->setGeometry(fit.Left, shown->y(), fit.Width, shown->height());
        SetForeground(shown, QColor(label.Color.red, label.Color.green, label.Color.blue));
        const Qt::Alignment across = label.Align == CaptionAlign::kLeft     ? Qt::AlignLeft
                                     : label.Align == CaptionAlign::kCenter ? Qt::AlignHCenter
                                                                            : Qt::AlignRight;
        shown->setAlignment(across | Qt::AlignVCenter);
    }
}

void TForm1::RepaintWave(int fromX, int toX) {
    PaintWav->ShowColumns(fromX, toX);
}

}  // namespace tle
