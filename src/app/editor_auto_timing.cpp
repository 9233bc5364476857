// The tool window's auto-timing: the parked lines placed onto their speech away from the window's
// thread, the progress in the progress bar and the tips line, a second press to stop; the result is
// taken in as one step of undo and the doubtful lines are drawn in their own colour and named.
#include <algorithm>

#include "app/editor.h"
#include "audio/auto_timing.h"
#include "audio/wave_frames.h"

namespace tle {
namespace {

constexpr int64_t kSummaryShownMs = 15000;  // the outcome stays in the tips line this long
constexpr int64_t kJumpShownMs = 6000;      // a jump to an unsure line names it this long

bool SameLines(const std::vector<TSub>& a, const std::vector<TSub>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TSub& x, const TSub& y) {
        return x.TimeIn == y.TimeIn && x.TimeOut == y.TimeOut && x.Dialogue == y.Dialogue;
    });
}

// The tips line after a finished run: how many were placed and which doubtful one comes first.
std::string Summary(const AutoTimingResult& r) {
    std::string text = "自动打轴完成：放好了 " + std::to_string(r.timed.size()) + " 条字幕";
    if (r.unsure.empty()) return text + "，都有把握。";
    const TSub& first = r.subs[r.unsure.front()];
    return text + "，其中 " + std::to_string(r.unsure.size()) + " 条没有把握（波形上标为橙色），第一条是第 " +
           std::to_string(r.unsure.front() + 1) + " 条“" + std::string(first.Dialogue) +
           "”（按 Y 逐条查看）。";
}

}  // namespace

void Editor::ButtonAutoTimeClick() {
    if (m_autoTiming) {
        m_autoTimeStop = true;
        return;
    }
    if (m_appState < 5 || !m_files.FilesReady || m_ports.Speech == nullptr || Busy()) return;
    const std::vector<TSub> before = Doc().Subs;
    if (std::none_of(before.begin(), before.end(), IsParked)) {
        m_view.LabelAutoTime = "没有未定时的字幕：自动打轴只放停在 8:00:00 之后的字幕。";
        ShowToolTip(m_view.LabelAutoTime, kSummaryShownMs);
        return;
    }
    WaveFrames wave;
    if (!wave.Open(m_files.WavFileName)) {
        m_ports.Dialogs.ShowError("　　" + m_files.WavFileName + " 无法读取，时轴没有改动。");
        return;
    }
    AutoTimingRequest request;
    request.subs = before;
    request.magnetsIn = m_session.Magnets.In;
    request.magnetsOut = m_session.Magnets.Out;
    request.outDelay = 10 * std::clamp(m_settings.ReadDelay, 0, 5);
    request.minDuration = m_session.Settings.MinDuration();
    request.mediaLength = Media().MediaLength;
    request.language = m_settings.SpeechLanguage;
    const FilmSound sound{wave.Reader(), wave.Channels(), wave.Rate(), wave.Frames()};

    m_autoTiming = true;
    m_autoTimeStop = false;
    m_preparing = true;  // long work aside: no keys, drops or other tools meanwhile
    m_view.ButtonAutoTimeCaption = "停止自动打轴";
    m_view.ToolsWorking = true;
    m_view.ProgressBar1 = true;
    m_view.ProgressPosition = 0;
    m_view.StaticTextTips = m_view.LabelAutoTime = "自动打轴……";
    Apply();
    SpeechSynthesizer& speech = *m_ports.Speech;
    const auto progress = [this](int percent) {
        m_ports.Work.OnWindowThread([&] {
            m_view.ProgressPosition = percent;
            m_view.StaticTextTips = m_view.LabelAutoTime =
                "自动打轴…… " + std::to_string(percent) + "%（再按一次按钮或按 Esc 可停止）";
            Apply();
        });
        return !m_autoTimeStop && !m_cancel;
    };
    AutoTimingResult result;
    m_ports.Work.RunAside([&] { result = AutoTime(request, sound, speech, progress); });
    m_preparing = false;
    m_autoTiming = false;
    m_view.ButtonAutoTimeCaption = "自动打轴";
    m_view.ToolsWorking = false;
    m_view.ProgressBar1 = false;
    m_view.ProgressPosition = 0;

    std::string tips;
    if (!result.finished) {
        tips = "自动打轴已停止，字幕没有改动。";
    } else if (!SameLines(before, Doc().Subs)) {
        tips = "自动打轴期间字幕有了改动，这次的结果没有采用。";
    } else {
        FollowTool(m_toolActions.ApplyAutoTiming(result.subs));
        m_wave.View.Unsure = MarksFor(result.subs, result.unsure);
        m_wave.View.FullRepaint = true;
        tips = Summary(result);
    }
    m_view.LabelAutoTime = tips;
    ShowToolTip(tips, kSummaryShownMs);
    CloseWhenIdle();
}

void Editor::StopAutoTiming() {
    if (m_autoTiming) m_autoTimeStop = true;
}

// Y and Shift+Y went to line K (-1: none left to look at).
void Editor::ShowUnsureJump(int k) {
    const std::vector<TSub>& subs = Doc().Subs;
    const size_t left = CountUnsure(subs, m_wave.View.Unsure);
    if (k < 0 || static_cast<size_t>(k) >= subs.size()) {
        ShowToolTip("没有待复查的字幕：自动打轴没把握的字幕都已改过。", kJumpShownMs);
        return;
    }
    ShowToolTip("没有把握的第 " + std::to_string(k + 1) + " 条“" + std::string(subs[size_t(k)].Dialogue) +
                    "”（还有 " + std::to_string(left) + " 条待复查）",
                kJumpShownMs);
}

void Editor::ShowToolTip(const std::string& text, int64_t shownMs) {
    m_tipsBar.Text = text;
    m_tipsBar.DueAtMs = m_ports.Time.NowMs() + shownMs;
    m_view.StaticTextTips = text;
    Apply();
}

}  // namespace tle
