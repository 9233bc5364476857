// Entering the editing state: everything editing needs is built in order, and whatever fails on the
// way is released again before the user is told.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <utility>

#include "app/editing_numbers.h"
#include "app/editor.h"
#include "audio/mapped_wave.h"

namespace tle {

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

constexpr int kDurationPolls = 100;
constexpr int kPollWaitMs = 99;
constexpr const char* kSilentSound = "没有可用的声音设备，以静音方式播放。";
constexpr int kNeverShownLeft = INT_MIN;

}  // namespace

// The first steps run at once: the loading screen, the magnets, the WAV and the player opened.
// The tick then asks the player for the film's length until it knows it (AwaitLength), and once the
// window has shown the wave panel the sound starts and editing begins (Finish). A failure on the
// way goes home at the step it happens.
void Editor::EnterEditing() {
    if (!CompanionFilesThere()) {
        TransForm1State(1);
        return;
    }
    m_setUpStartMs = m_ports.Time.NowMs();
    ShowSettingUp();
    ReadAnalysis();
    StartShotSearch();
    ShowDictationFor(ClampSubCurr());
    if (!OpenWaveReader()) return;
    StartPlayer();
    m_lengthPolls = 0;
    if (m_playerOpen) {
        AwaitSetUp(SetUpStep::kAwaitLength, kPollWaitMs);
        return;
    }
    AfterMediaLength();
}

// The tick's set-up step: one step of entering editing.
void Editor::SetUpTick() {
    switch (m_setUp) {
        case SetUpStep::kNone:
            return;
        case SetUpStep::kAwaitLength:
            if (!ReadMediaLength() && m_lengthPolls < kDurationPolls) return;
            AfterMediaLength();
            return;
        case SetUpStep::kFinish:
            FinishEntering();
            return;
    }
}

// NEXT runs at the tick INMS from now; the window answers its messages meanwhile.
void Editor::AwaitSetUp(SetUpStep next, int inMs) {
    m_setUp = next;
    m_timers.SetUp = {true, inMs};
    Apply();
}

void Editor::EndSetUpSteps() {
    m_setUp = SetUpStep::kNone;
    m_timers.SetUp.Enabled = false;
}

void Editor::AfterMediaLength() {
    EndSetUpSteps();
    if (!MediaLengthFits()) return;
    FitSubtitlesToMedia();
    ShowWavePanel();
    // The window lays out and shows the wave panel before the sound is read.
    AwaitSetUp(SetUpStep::kFinish, 1);
}

void Editor::FinishEntering() {
    EndSetUpSteps();
    StartSound();
    PlaceCursorAtSubCurr();
    StartEditingTimers(m_setUpStartMs);
    ShowEditingScreen();
    ReadShotsCompanion();
    m_session.Engine.ToleranceCreat();
    RunQualityCheck();
    Apply();
    // Bars that were hidden before the settings were re-applied are hidden again.
    const int after = std::exchange(m_stateAfterSetUp, 0);
    if (after > 5 && m_appState == 5) TransForm1State(after);
}

bool Editor::CompanionFilesThere() const {
    return m_files.FilesReady && Exists(m_files.VideoFileName) && Exists(m_files.WavFileName) &&
           Exists(m_files.WsFileName) && Exists(m_files.AiFileName) && Exists(m_session.Doc.SubFileName);
}

// State 4: the home screen goes, drops are refused, and the window says it is loading.
void Editor::ShowSettingUp() {
    m_appState = 4;
    m_view.LabelNewFile = false;
    m_view.LabelHistoryShown.fill(false);
    m_view.PanelTips = false;
    m_view.PaintBoxTolerHint = true;
    m_view.LabelStrPrevText.clear();
    m_view.LabelStrText.clear();
    m_view.LabelStrNextText.clear();
    m_view.AcceptDrops = false;
    m_view.ImageBackgroundHint = false;
    m_session.Place.Media.MediaLength = 0;
    m_session.Place.Media.MediaSeconds = 0;
    Apply();
}

// The waveform summary stays for the wave view; the magnets go to the timing engine.
void Editor::ReadAnalysis() {
    // Precise snapping moves the magnets onto the speech boundaries heard in the conditioned WAV.
    const std::string preciseWav = m_settings.PreciseMagnets ? m_files.WavFileName : std::string();
    if (!LoadAnalysis(m_files.WsFileName, m_files.AiFileName, m_settings.ReadDelay, m_analysis, preciseWav))
        m_analysis = Analysis{};
    m_session.Magnets.In = std::move(m_analysis.MagnetsIn);
    m_session.Magnets.Out = std::move(m_analysis.MagnetsOut);
    m_session.Magnets.Precise = m_analysis.Precise;
}

int Editor::ClampSubCurr() {
    const int count = static_cast<int>(Doc().Subs.size());
    Doc().SubCurr = count == 0 ? -1 : std::clamp(Doc().SubCurr, 0, count - 1);
    return Doc().SubCurr;
}

bool Editor::OpenWaveReader() {
    m_waveReader = std::make_unique<TReadWaveFile>();
    if (!m_waveReader->Open(m_files.WavFileName)) m_waveReader.reset();
    if (m_waveReader && m_waveReader->FFormat().wFormatTag == 1) return true;
    ShowError("　　" + m_files.WavFileName + " 文件格式不认识。\r\r　　只接受PCM格式的WAV文件。");
    FailEntering();
    return false;
}

void Editor::StartPlayer() {
    m_playerOpen = m_ports.Player.Open(m_files.VideoFileName);
    m_view.VideoWind = true;
    Apply();
}

// The player learns the length a little after it opened the media: true once it knows it.
bool Editor::ReadMediaLength() {
    ++m_lengthPolls;
    const double duration = m_ports.Player.DurationSeconds();
    m_session.Place.Media.MediaLength = static_cast<Centis>(duration * 100);
    m_session.Place.Media.MediaSeconds = static_cast<int>(duration);
    m_session.Place.Media.FrameTime = FrameTimeFor(m_ports.Player.FrameRate());
    m_timers.Timer2GetMouseXY.IntervalMs = MouseTimerInterval(m_session.Place.Media.FrameTime);
    return m_session.Place.Media.MediaSeconds > 0;
}

// The media must be longer than the screen is wide in hundreds of pixels; false when it is not
// (told, and home again).
bool Editor::MediaLengthFits() {
    if (!MediaTooShort(m_session.Place.Media.MediaSeconds, m_ports.Host.ScreenWidth())) return true;
    if (m_session.Place.Media.MediaSeconds >= 3) {
        ShowError("　　视频这么短（才" + std::to_string(m_session.Place.Media.MediaSeconds) +
                  "秒）就不必了吧！");
    } else {
        ShowError("　　libmpv 无法识别 " + m_files.VideoFileName +
                  " 的格式，请安装完整的 FFmpeg 解码器（Debian 软件包 ffmpeg 与 libavcodec-extra）。");
    }
    FailEntering();
    return false;
}

void Editor::FailEntering() {
    EndSetUpSteps();
    m_ports.Player.Close();
    m_playerOpen = false;
    m_view.VideoWind = false;
    m_waveReader.reset();
    TransForm1State(1);
}

// Subtitles past the media's end are parked there: the last one that starts inside ends with it.
void Editor::FitSubtitlesToMedia() {
    Timeline().SubsInMedia = 0;
    m_session.Engine.ClampToMediaEnd();
    // Undo starts with the file as editing found it.
    m_history.Reset();
}

void Editor::ShowWavePanel() {
    m_view.PanelWav = true;
    m_view.LabelLoadAudio = true;
    Apply();
    m_ports.Host.FormResize();
    m_session.Place.Media.VideoSourceWidth = m_ports.Player.SourceWidth();
    m_session.Place.Media.VideoSourceHeight = m_ports.Player.SourceHeight();
}

// The whole WAV is the sound buffer: mapped from the file as it lies, or read once into memory where
// it cannot be mapped. The player stays silent, the sound is heard from there.
void Editor::StartSound() {
    const WaveFormat& format = m_waveReader->FFormat();
    m_session.Place.Media.SamplesPer10ms = static_cast<int>(format.nSamplesPerSec / 100);
    m_session.Place.Media.Channels = format.nChannels;
    PcmSound sound;
    if (format.wBitsPerSample == 16) {
        sound = MapWaveSamples(m_files.WavFileName, m_waveReader->DataOffset(), m_waveReader->FSize(),
                               format.nChannels, static_cast<int>(format.nSamplesPerSec));
        if (!sound.Mapped) sound = ReadWaveSamples(*m_waveReader);
    }
    m_session.Place.Media.SampleRate = sound.SampleRate;
    m_session.Place.Media.SoundLengthMs = SoundLengthMs(sound);
    const HeldKeys held = m_ports.Host.KeysHeld();
    m_wavFaultsSeen = ShrunkMappingFaults();
    const bool opened = m_ports.Sound.Open(std::move(sound));
    m_ports.Player.SetMuted(true);
    m_ports.Sound.SetVolume(PlaybackVolume(m_settings.Volume, held.Shift || held.Ctrl));
    m_ports.Sound.Start();
    SayWhenSilent(opened);
}

// Without a sound device the sound plays on the silent driver, whose clock runs all the same; the
// caption says so once, for this film.
void Editor::SayWhenSilent(bool opened) {
    if (!opened || !m_ports.Sound.Silent()) return;
    m_view.Caption += "　" + std::string(kSilentSound);
    Apply();
}

// The play cursor starts at the current subtitle (or where the work stopped, before a parked one),
// inside the play regions; the wave view is drawn
// afresh and the pointer governs the speed from the first tick.
void Editor::PlaceCursorAtSubCurr() {
    m_view.ImageWavL = m_view.ImageWavR = true;
    m_control.RefreshEdge();
    m_wave.View.LastShownPos = -100;
    m_control.PlaceCursor(
        10 * int64_t{FirstPlayPoint(Doc().Subs, Doc().SubCurr, m_session.Place.Media.MediaLength)});
    m_control.CheckEdge(m_session.Place.PlayPos);
    m_session.Place.MouseOverWave = false;
    m_playback.HoldPlay = -1;
    m_playback.LastStepMs = -1;
    m_wave.Display.Reset();
}

// Quick loads save often, slow ones rarely.
void Editor::StartEditingTimers(int64_t startMs) {
    m_timers.Timer4SaveFile.IntervalMs = AutosaveIntervalMs(ElapsedSeconds(startMs, m_ports.Time.NowMs()));
    m_timers.Timer4SaveFile.Enabled = true;
    m_timers.Timer4VideoSeek.Enabled = true;
    m_timers.Timer2GetMouseXY.Enabled = true;
    m_timers.Timer4ShowWav.Enabled = true;
}

void Editor::ShowEditingScreen() {
    m_appState = 5;
    m_view.LabelLoadAudio = false;
    m_view.ImageScrL = m_view.ImageScrR = true;
    m_view.VideoWind = true;
    m_view.PanelPlayPost = m_view.PanelMainState = true;
    m_view.LabelStr = m_view.LabelStrPrev = m_view.LabelStrNext = m_settings.ShowSub;
    Apply();
    m_ports.Host.FormResize();
    // The captions stood where the set-up left them: the first tick places them whatever they show.
    m_wave.ForgetCaptions(kNeverShownLeft);
    m_shownProgress = {-1, -1, -1};
}

}  // namespace tle
