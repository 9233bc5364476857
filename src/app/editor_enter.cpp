#include <algorithm>
#include <filesystem>

#include "app/editing_numbers.h"
#include "app/editor.h"

namespace tle {

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

constexpr int kDurationPolls = 100;
constexpr int kPollWaitMs = 99;

}  // namespace

void Editor::EnterEditing() {
    // 1: everything must be on disk.
    const bool allThere = Exists(m_files.VideoFileName) && Exists(m_files.WavFileName) &&
                          Exists(m_files.WsFileName) && Exists(m_files.AiFileName) &&
                          Exists(m_doc.SubFileName);
    if (!allThere || !m_files.FilesReady) {
        TransForm1State(1);
        return;
    }
    // 2-5.
    m_appState = 4;
    m_view.LabelNewFile = false;
    m_view.LabelHistoryShown.fill(false);
    m_view.PanelTips = false;
    m_view.PaintBoxTolerHint = true;
    m_view.LabelStrPrevText.clear();
    m_view.LabelStrText.clear();
    m_view.LabelStrNextText.clear();
    const int64_t startMs = m_ports.Time.NowMs();
    m_view.AcceptDrops = false;
    m_view.ImageBackgroundHint = false;
    m_media.MediaLength = 0;
    m_media.MediaSeconds = 0;
    Apply();
    // 6-7.
    m_ports.Hooks.ReadAnalysis(m_files);
    const int count = static_cast<int>(m_doc.Subs.size());
    m_doc.SubCurr = count == 0 ? -1 : std::clamp(m_doc.SubCurr, 0, count - 1);
    ShowDictationFor(m_doc.SubCurr);
    // 8.
    const auto format = m_ports.Hooks.OpenWaveReader(m_files.WavFileName);
    m_waveOpen = format.has_value();
    if (!format || format->wFormatTag != 1) {
        m_ports.Dialogs.ShowError("　　" + m_files.WavFileName +
                                  " 文件格式不认识。\r\r　　只接受PCM格式的WAV文件。");
        FailEntering();
        return;
    }
    // 9-10.
    if (!StartPlayer()) return;
    // 11-13.
    ClampToMedia();
    m_view.PanelWav = true;
    m_view.LabelLoadAudio = true;
    Apply();
    m_ports.Host.FormResize();
    m_media.VideoSourceWidth = m_ports.Player.SourceWidth();
    m_media.VideoSourceHeight = m_ports.Player.SourceHeight();
    m_ports.Host.ProcessMessages();
    // 14.
    m_media.SamplesPer10ms = static_cast<int>(format->nSamplesPerSec / 100);
    m_media.Channels = format->nChannels;
    m_ports.Sound.Open(m_ports.Hooks.ReadWholeSound());
    m_ports.Sound.SetVolume(m_ports.Hooks.PlaybackVolume());
    m_ports.Sound.Start();
    m_ports.Player.SetMuted(true);
    // 15-17.
    m_view.ImageWavL = m_view.ImageWavR = true;
    m_ports.Hooks.RefreshEdge();
    const int64_t in = m_doc.SubCurr >= 0 ? m_doc.Subs[static_cast<size_t>(m_doc.SubCurr)].TimeIn : 0;
    m_playPos = 10 * std::min(in, m_media.MediaLength);
    m_ports.Player.Seek(static_cast<double>(m_playPos) / 1000.0);
    m_ports.Sound.SetPositionMs(m_playPos);
    m_ports.Hooks.CheckEdge(m_playPos);
    // 18.
    m_timers.Timer4SaveFile.IntervalMs = AutosaveIntervalMs(ElapsedSeconds(startMs, m_ports.Time.NowMs()));
    m_timers.Timer4SaveFile.Enabled = true;
    m_timers.Timer4VideoSeek.Enabled = true;
    m_timers.Timer2GetMouseXY.Enabled = true;
    m_timers.Timer4ShowWav.Enabled = true;
    // 19.
    m_appState = 5;
    m_view.LabelLoadAudio = false;
    m_view.ImageScrL = m_view.ImageScrR = true;
    m_view.VideoWind = true;
    m_view.PanelPlayPost = m_view.PanelMainState = true;
    m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext =
        m_ports.Profile.ReadBool("Setup", "ShowSub", true);
    Apply();
    m_ports.Host.FormResize();
    m_ports.Hooks.ToleranceCreat();
}

bool Editor::StartPlayer() {
    m_playerOpen = m_ports.Player.Open(m_files.VideoFileName);
    m_view.VideoWind = true;
    Apply();
    for (int poll = 0; m_playerOpen && poll < kDurationPolls; ++poll) {
        m_ports.Host.ProcessMessages();
        m_ports.Host.WaitMs(kPollWaitMs);
        const double duration = m_ports.Player.DurationSeconds();
        m_media.MediaLength = static_cast<int64_t>(duration * 100);
        m_media.MediaSeconds = static_cast<int>(duration);
        m_media.FrameTime = FrameTimeFor(m_ports.Player.FrameRate());
        m_timers.Timer2GetMouseXY.IntervalMs = MouseTimerInterval(m_media.FrameTime);
        if (m_media.MediaSeconds > 0) break;
    }
    if (!MediaTooShort(m_media.MediaSeconds, m_ports.Host.ScreenWidth())) return true;
    if (m_media.MediaSeconds >= 3) {
        m_ports.Dialogs.ShowError("　　视频这么短（才" + std::to_string(m_media.MediaSeconds) +
                                  "秒）就不必了吧！");
    } else {
        m_ports.Dialogs.ShowError(
            "　　libmpv 无法识别 " + m_files.VideoFileName +
            " 的格式，请安装完整的 FFmpeg 解码器（Debian 软件包 ffmpeg 与 libavcodec-extra）。");
    }
    FailEntering();
    return false;
}

void Editor::FailEntering() {
    m_ports.Player.Close();
    m_playerOpen = false;
    m_ports.Host.ProcessMessages();
    m_view.VideoWind = false;
    if (m_waveOpen) m_ports.Hooks.CloseWaveReader();
    m_waveOpen = false;
    TransForm1State(1);
}

void Editor::ClampToMedia() {
    m_timeline.SubsInMedia = 0;
    for (int i = static_cast<int>(m_doc.Subs.size()) - 1; i >= 0; --i) {
        TSub& sub = m_doc.Subs[static_cast<size_t>(i)];
        if (sub.TimeIn < m_media.MediaLength - 100) {
            m_timeline.SubsInMedia = i + 1;
            sub.TimeOut = static_cast<Centis>(std::min<int64_t>(sub.TimeOut, m_media.MediaLength));
            return;
        }
    }
}

}  // namespace tle
