// tarvik-cli autotime: every parked line of MEDIA's subtitle file placed onto its speech, the file
// made from MEDIA's .txt first when there is none, the analysis run first when it is missing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/analysis.h"
#include "audio/analysis_settings.h"
#include "audio/auto_timing.h"
#include "audio/preparatory_work.h"
#include "audio/wave_frames.h"
#include "cli/cli.h"
#include "cli/cli_document_options.h"
#include "document/subtitle_reader.h"
#include "media/ffprobe_media_probe.h"
#include "media/posix_process_runner.h"
#include "platform/steady_clock.h"
#include "speech/espeak_speech_synthesizer.h"
#include "timing/timing_session.h"

namespace tle::cli {
namespace {

// The companion files the auto-timing needs and lacks (a damaged pair counts as missing), named.
std::string MissingAnalysis(const OpenFiles& files) {
    std::vector<std::string> missing;
    if (!std::filesystem::exists(files.WavFileName)) missing.push_back(files.WavFileName);
    // The two files count as a pair: if either is unusable, both are named.
    if (!CompanionFilesUsable(files.WsFileName, files.AiFileName)) {
        missing.push_back(files.WsFileName);
        missing.push_back(files.AiFileName);
    }
    std::string text;
    // Three names come out as "a, b and c", two as "a and b", one alone. An empty text means
    // nothing is missing, which is what Prepare tests.
    for (size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    return text;
}

// Extraction, analysis and the subtitle file, as opening the media does; false when it failed (told).
bool Prepare(const DocumentOptions& options, StderrDialogs& dialogs) {
    const OpenFiles& files = options.files;
    // This only decides whether the notice is printed; PreparatoryWork runs in either case.
    const std::string missing = MissingAnalysis(files);
    if (!missing.empty())
        std::fprintf(stderr,
                     "tarvik-cli: %s has no analysis yet: the auto-timing needs its sound and magnets (%s "
                     "missing); running the analysis as analyse does\n",
                     files.VideoFileName.c_str(), missing.c_str());
    SilentPreparationView view;  // the analysis shows nothing here; its messages go to stderr
    PosixProcessRunner runner;
    FfprobeMediaProbe probe(runner);
    MediaPreparation preparation(dialogs, view, runner, probe);
    // This document serves only the load within the preparation and is dropped on return;
    // CmdAutoTime loads the subtitle again into its session.
    Document doc;
    const auto subtitleLoad = [&] { return SubtitleLoad(options.request, doc, dialogs).ok; };
    const PreparationResult result =
        preparation.PreparatoryWork(files, AnalysisSettingsOf(options.settings), subtitleLoad);
    // As in analyse, a reported error counts as failure even when the result is ok. The message
    // below is for a failure that nothing has reported yet.
    if (result.ok && dialogs.errorCount == 0) return true;
    if (dialogs.errorCount == 0)
        std::fprintf(stderr, "tarvik-cli: %s: no such media file\n", files.VideoFileName.c_str());
    return false;
}

}  // namespace

// The cheap checks come first: a bad language code or a synthesizer that is not ready ends the run
// before the analysis starts. Prepare must precede LoadAnalysis and the opening of the sound,
// since it makes the files they read. The JSON is printed only after the new times have been
// applied, so a failed run leaves stdout without a result.
int CmdAutoTime(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = ParseArgs(args, DocumentOptionSpec({{"--language", 1}}), error);
    if (!parsed) return UsageError(error);
    DocumentOptions options;
    if (auto status = ReadDocumentOptions(*parsed, 1, options)) return *status;
    // The option wins over the settings file, and the check below covers the code from either
    // source.
    const std::string language =
        parsed->Has("--language") ? parsed->Value("--language") : options.settings.SpeechLanguage;
    if (!IsLanguageCode(language))
        return UsageError("--language takes a voice's language code such as en, de or fr");
    EspeakSpeechSynthesizer synth;
    if (!synth.Ready()) {
        std::fprintf(stderr,
                     "tarvik-cli: the speech synthesizer (espeak-ng) cannot start: is espeak-ng-data "
                     "installed? nothing was written\n");
        return kExitFailed;
    }
    StderrDialogs dialogs;
    if (!Prepare(options, dialogs)) return kExitFailed;

    const OpenFiles& files = options.files;
    Analysis analysis;
    const int delay = options.settings.ReadDelay;
    if (!LoadAnalysis(files.WsFileName, files.AiFileName, delay, analysis,
                      options.settings.PreciseMagnets ? files.WavFileName : std::string())) {
        std::fprintf(stderr, "tarvik-cli: %s: the analysis cannot be read; run analyse again\n",
                     files.AiFileName.c_str());
        return kExitFailed;
    }
    // The sound handed to AutoTime is built from this object's reader, so it has to stay open
    // until that call returns.
    WaveFrames wave;
    if (!wave.Open(files.WavFileName)) {
        std::fprintf(stderr, "tarvik-cli: %s: cannot be read as 16-bit PCM; run analyse again\n",
                     files.WavFileName.c_str());
        return kExitFailed;
    }

    SteadyClock clock;
    int64_t magnetCount = 0;
    TimingSession session(dialogs, clock, magnetCount);
    session.Settings.MinTimePosition = options.minTime;
    session.Settings.EditLayer = options.request.Layer;
    session.Files.SetRequest(options.request);
    // This load fills the session's own document and timeline, which the auto-timing reads and
    // ApplyAutoTiming later changes.
    const LoadResult loaded = LoadSubtitles(options.request, session.Doc, session.Timeline, dialogs);
    if (!loaded.ok) return kExitFailed;

    AutoTimingRequest request;
    request.subs = session.Doc.Subs;
    request.magnetsIn = analysis.MagnetsIn;
    request.magnetsOut = analysis.MagnetsOut;
    // The delay goes to LoadAnalysis as it stands and in here times ten, so a ReadDelay of 12
    // becomes 120.
    request.outDelay = 10 * delay;
    request.minDuration = options.request.MinDuration;
    // Two summary entries make one hundredth of a second, and 1000 hundredths, ten seconds, are
    // taken off the end. A summary of 362000 entries gives 181000 - 1000 = 180000, a length of 30
    // minutes.
    request.mediaLength = Centis(analysis.WaveSummary.size() / 2 - 1000);
    request.language = language;
    const FilmSound sound{wave.Reader(), wave.Channels(), wave.Rate(), wave.Frames()};
    const AutoTimingResult result = AutoTime(request, sound, synth);
    // With no line timed, ApplyAutoTiming is not called at all and the run still succeeds,
    // reporting 0. If applying fails, the command ends here without printing JSON.
    if (!result.timed.empty() && !session.Engine.ApplyAutoTiming(result.subs)) return kExitFailed;

    std::string unsure;
    // Entries 3 and 7 give "3, 7"; with none the text stays empty and the output holds an empty
    // array.
    for (size_t i = 0; i < result.unsure.size(); ++i)
        unsure += (i ? ", " : "") + std::to_string(result.unsure[i]);
    // "timed" is only a count, while "unsure" lists the entries themselves so that the user can
    // look them up.
    std::printf("{\"timed\": %zu, \"unsure\": [%s]}\n", result.timed.size(), unsure.c_str());
    return kExitOk;
}

}  // namespace tle::cli
