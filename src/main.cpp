// tarvik, the editor: the only place that picks the concrete adapters.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <string>

#include "app/command_line_help.h"
#include "files/ini_file.h"
#include "files/settings_location.h"
#include "files/settings_store.h"
#include "media/ffmpeg_picture_frames.h"
#include "media/mpv_media_probe.h"
#include "media/mpv_video_player.h"
#include "media/posix_process_runner.h"
#include "media/sdl_sound_output.h"
#include "platform/steady_clock.h"
#include "speech/espeak_speech_synthesizer.h"
#include "ui/form_look.h"
#include "ui/help_file.h"
#include "ui/main_window.h"
#include "ui/qt_background_work.h"
#include "ui/qt_user_dialogs.h"
#include "ui/resources.h"
#include "ui/video_widget.h"

namespace {

// --version and --help answer without a display, before Qt starts.
bool AnswerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg == "--version" || arg == "-V") {
            std::printf("tarvik %s\n", TLE_VERSION);
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(tle::HelpText(tle::EditorHelp()).c_str(), stdout);
            return true;
        }
    }
    return false;
}

// The FILE to open: the first argument that is no option (Qt has taken its own), or the one after --.
QString FileArgument(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QStringLiteral("--")) return i + 1 < args.size() ? args.at(i + 1) : QString();
        if (!args.at(i).startsWith(QLatin1Char('-'))) return args.at(i);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerInformationRequest(argc, argv)) return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvik"));
    tle::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/tarvik.svg")));
    tle::ApplyDarkLook(app);
    // Qt's own dialogs and words (the open dialog, the file types) speak Chinese with the rest.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);  // dates and file types in the dialogs too
    QTranslator qtChinese;
    if (qtChinese.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtChinese);
    }

    const std::filesystem::path settingsPath = tle::SettingsFilePathFromEnvironment();
    tle::IniFile ini(settingsPath);
    tle::IniSettingsStore store(ini);
    tle::QtUserDialogs dialogs;
    tle::SteadyClock clock;
    tle::PosixProcessRunner runner;
    tle::MpvMediaProbe probe;
    tle::QtBackgroundWork work;
    // Declared before the window so that both outlive it.
    tle::MpvVideoPlayer player;
    tle::SdlSoundOutput sound;
    const std::string help = tle::LocateHelpFile(settingsPath.parent_path().string());

    tle::EspeakSpeechSynthesizer speech;
    tle::FfmpegPictureFrames picture(runner);
    tle::TForm1 window(
        tle::FormPorts{dialogs, clock, store, player, sound, runner, probe, work, help, &speech, &picture});
    dialogs.SetParent(&window);
    new tle::VideoWidget(player, window.VideoWind);
    window.show();
    // A file given on the command line opens as if it had been dropped.
    const QString file = FileArgument(QApplication::arguments());
    if (!file.isEmpty()) {
        const std::string path = QFileInfo(file).absoluteFilePath().toStdString();
        QTimer::singleShot(0, &window, [&window, path] { window.Core().OpenFromCommandLine(path); });
    }
    return QApplication::exec();
}
