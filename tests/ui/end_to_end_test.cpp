// tarvik itself under Xvfb: the home screen with the recent files, F8 for the settings window, a
// clean quit that stores the statistics, a film opened into editing with its picture shown, and a
// film with speech played by the pointer, and a new script timed by the guide's presses. Set
// TLE_SCREENSHOT=FILE to keep a picture of the home screen, TLE_SCREENSHOT_PLAYING=FILE one of the
// editing screen while it plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "app/layout.h"
#include "audio/analysis.h"
#include "document/subtitle_reader.h"
#include "files/ini_file.h"
#include "files/settings.h"
#include "media/media_fixtures.h"
#include "support/fake_dialogs.h"
#include "support/read_only.h"
#include "support/test_paths.h"
#include "timing/timing_rig.h"

namespace tle::test {
namespace {

using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Starts ARGS with the extra environment ENV; its output goes to LOG (or nowhere).
pid_t Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& log = "/dev/null") {
    std::fflush(nullptr);  // the child must not print the parent's buffered output again
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& [key, value] : env)
        setenv(key.c_str(), value.c_str(), 1);
    // Without the log the child still runs, printing where its parent does.
    if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr))
        std::perror(log.c_str());
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Runs a command of ours (fixed words and numbers only) and returns what it printed.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    return out;
}

std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!WaitExit(pid, 3s)) {
        kill(pid, SIGKILL);
        WaitExit(pid, 3s);
    }
}

// Asks a window to close as a window manager would (WM_DELETE_WINDOW), through Xlib from Python.
const char* kCloseWindow = R"PY(
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class Msg(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", Msg), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
)PY";

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xdpyinfo", "import", "python3"}) {
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        if (!std::filesystem::exists(BinDir() / "tarvik")) GTEST_SKIP() << "tarvik is not built";
        std::random_device rd;
        for (int attempt = 0; attempt < 20 && m_display.empty(); ++attempt) {
            const std::string number = std::to_string(200 + rd() % 700);
            if (std::filesystem::exists("/tmp/.X11-unix/X" + number) ||
                std::filesystem::exists("/tmp/.X" + number + "-lock"))
                continue;
            m_xvfb =
                Start({"Xvfb", ":" + number, "-screen", "0", m_screen, "-nolisten", "tcp", "-noreset"}, {});
            for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + number); ++i)
                std::this_thread::sleep_for(50ms);
            // The socket comes a little before the server answers. -noreset keeps the server from
            // regenerating when this probe disconnects, which would refuse the next client for a moment.
            for (int i = 0; i < 100 && std::filesystem::exists("/tmp/.X11-unix/X" + number); ++i) {
                if (std::system(("xdpyinfo -display :" + number + " >/dev/null 2>&1").c_str()) == 0) {
                    m_display = ":" + number;
                    break;
                }
                std::this_thread::sleep_for(50ms);
            }
            if (m_display.empty()) Stop(m_xvfb);
        }
        if (m_display.empty()) GTEST_SKIP() << "no X display could be started";
    }

    void TearDown() override {
        Stop(m_tarvik);
        Stop(m_xvfb);
    }

    std::string X(const std::string& command) {
        return Output("DISPLAY=" + m_display + " " + command + " 2>/dev/null");
    }

    std::string FindWindow(const std::string& name, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            const std::string found = X("xdotool search --onlyvisible --name '" + name + "'");
            if (!found.empty()) return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    std::string m_screen = "1280x800x24";
    std::string m_display;
    pid_t m_xvfb = -1;
    pid_t m_tarvik = -1;
};

int Light(const QImage& shot, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) > 150) ++count;
        }
    }
    return count;
}

TEST_F(EndToEnd, HomeScreenSettingsWindowAndCleanQuit) {
    TempDir config;
    const std::string media = config.File("电影.mkv");
    WriteBytes(media, "not really a film");
    {
        IniFile ini(config.Path() / "TarvikTLE.ini");
        ASSERT_TRUE(ini.WriteString("File", "File1", media));
    }
    m_tarvik = Start(
        {(BinDir() / "tarvik").string()},
        {{"DISPLAY", m_display}, {"TARVIK_CONFIG_DIR", config.Path().string()}, {"QT_QPA_PLATFORM", "xcb"}},
        config.File("tarvik.log"));
    const std::string main = FindWindow("塔维克时间轴", 30s);
    ASSERT_FALSE(main.empty()) << "the main window never appeared; tarvik said:\n"
                               << ReadBytes(config.File("tarvik.log"));
    std::this_thread::sleep_for(1500ms);  // the first paint and the first tip

    const std::string shotPath = config.File("home.png");
    X("import -window root " + shotPath);
    QImage shot(QString::fromStdString(shotPath));
    ASSERT_FALSE(shot.isNull());
    if (const char* keep = std::getenv("TLE_SCREENSHOT"))
        std::filesystem::copy_file(shotPath, keep, std::filesystem::copy_options::overwrite_existing);

    // Where the window sits, and where its home labels are.
    std::map<std::string, int> geometry;
    const std::string shell = X("xdotool getwindowgeometry --shell " + main);
    for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"}) {
        const auto at = shell.find(std::string(key) + "=");
        ASSERT_NE(at, std::string::npos) << shell;
        geometry[key] = std::atoi(shell.c_str() + at + std::strlen(key) + 1);
    }
    const int u = (geometry["HEIGHT"] - 41 - 72) / 9;
    const int left = geometry["X"] + geometry["WIDTH"] / 10;
    const QRect newFile(left, geometry["Y"] + 2 * u, geometry["WIDTH"] - 2 * geometry["WIDTH"] / 10, u - 10);
    const QRect history1 = newFile.translated(0, u);
    const QRect history2 = newFile.translated(0, 2 * u);
    EXPECT_EQ(QColor(shot.pixel(newFile.left() + 2, newFile.top() + 2)), QColor(39, 46, 65));
    EXPECT_GT(Light(shot, newFile), 50) << "the text 打开新文件 is drawn";
    EXPECT_EQ(QColor(shot.pixel(history1.left() + 2, history1.top() + 2)), QColor(39, 46, 64));
    EXPECT_GT(Light(shot, history1), 50) << "the recent file is listed";
    EXPECT_NE(QColor(shot.pixel(history2.left() + 2, history2.top() + 2)), QColor(40, 45, 64))
        << "no second entry";

    // F8 opens the settings window; Esc closes it.
    X("xdotool windowfocus --sync " + main);
    X("xdotool key --clearmodifiers F8");
    const std::string setup = FindWindow("塔维克设置", 10s);
    ASSERT_FALSE(setup.empty()) << "F8 did not open the settings window";
    X("xdotool windowfocus --sync " + setup);
    X("xdotool key Escape");
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!X("xdotool search --onlyvisible --name '塔维克设置'").empty() &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(X("xdotool search --onlyvisible --name '塔维克设置'").empty())
        << "the settings window stayed open";

    // Closing the main window ends the program normally, after storing the statistics.
    X("python3 -c '" + std::string(kCloseWindow) + "' " + main);
    const std::optional<int> status = WaitExit(m_tarvik, 15s);
    ASSERT_TRUE(status.has_value()) << "tarvik did not quit";
    m_tarvik = -1;
    EXPECT_EQ(*status, 0);
    IniFile ini(config.Path() / "TarvikTLE.ini");
    // F8 was pressed in the main window; Esc went to the settings window.
    EXPECT_EQ(ini.ReadInteger("Count", "Keyboard", -1), 1) << "the statistics were stored on the way out";
    EXPECT_EQ(ini.ReadString("File", "File1", ""), media);
}

// Pixels of the film's magenta on the screen.
int Magenta(const QImage& shot) {
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() > 200) ++count;
        }
    }
    return count;
}

TEST_F(EndToEnd, AFilmOnTheCommandLineOpensIntoEditingWithItsPicture) {
    TempDir config;
    // Long enough for the 1280-pixel screen; a plain magenta picture is easy to find on it.
    const std::string film = config.File("片子.mkv");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "color=c=magenta:s=320x180:r=25:d=20", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=20", "-c:v", "mpeg4", "-c:a", "aac", "file:" + film}));
    m_tarvik = Start({(BinDir() / "tarvik").string(), film},
                     {{"DISPLAY", m_display},
                      {"TARVIK_CONFIG_DIR", config.Path().string()},
                      {"QT_QPA_PLATFORM", "xcb"},
                      {"SDL_AUDIODRIVER", "dummy"}},
                     config.File("tarvik.log"));
    const std::string main = FindWindow("塔维克时间轴", 30s);
    ASSERT_FALSE(main.empty()) << ReadBytes(config.File("tarvik.log"));

    // The sound is extracted and analysed first; then the picture appears in the video area.
    const std::string shotPath = config.File("editing.png");
    int magenta = 0;
    const auto until = std::chrono::steady_clock::now() + 90s;
    while (magenta < 5000 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(500ms);
        X("import -window root " + shotPath);
        magenta = Magenta(QImage(QString::fromStdString(shotPath)));
    }
    ASSERT_GE(magenta, 5000) << "the film's picture never showed; tarvik said:\n"
                             << ReadBytes(config.File("tarvik.log"));
    // The picture comes while the editing state is set up; a set-up that failed would close the
    // player and hide the video area again.
    std::this_thread::sleep_for(3s);
    X("import -window root " + shotPath);
    magenta = Magenta(QImage(QString::fromStdString(shotPath)));
    if (const char* keep = std::getenv("TLE_SCREENSHOT_EDITING"))
        std::filesystem::copy_file(shotPath, keep, std::filesystem::copy_options::overwrite_existing);
    EXPECT_GE(magenta, 5000) << "the picture went away; tarvik said:\n"
                             << ReadBytes(config.File("tarvik.log"));
    for (const char* companion : {".wav", ".ws", ".ai", ".ass"})
        EXPECT_TRUE(std::filesystem::exists(config.File(std::string("片子") + companion))) << companion;

    // Leaving from the editing state releases the player and the sound and ends normally.
    X("python3 -c '" + std::string(kCloseWindow) + "' " + main);
    const std::optional<int> status = WaitExit(m_tarvik, 15s);
    ASSERT_TRUE(status.has_value()) << "tarvik did not quit";
    m_tarvik = -1;
    EXPECT_EQ(*status, 0);
}

// A film on a read-only mount (a bind mount as root, as in CI; a folder without write permission
// otherwise): the editor says once where the subtitle goes, offers the home folder, and opens the
// film with its companions in the cache.
TEST_F(EndToEnd, AFilmOnReadOnlyMediaOpens) {
    TempDir config;
    const std::string disc = config.File("disc"), media = config.File("media");
    std::filesystem::create_directories(disc);
    std::filesystem::create_directories(media);
    std::filesystem::create_directories(config.File("home"));
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "color=c=magenta:s=320x180:r=25:d=20", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=20", "-c:v", "mpeg4", "-c:a", "aac",
                        "file:" + disc + "/片子.mkv"}));
    ReadOnlyMount mounted(disc, media);
    ASSERT_TRUE(mounted.Held());

    m_tarvik = Start({(BinDir() / "tarvik").string(), media + "/片子.mkv"},
                     {{"DISPLAY", m_display},
                      {"TARVIK_CONFIG_DIR", config.Path().string()},
                      {"HOME", config.File("home")},
                      {"XDG_CACHE_HOME", config.File("cache")},
                      {"QT_QPA_PLATFORM", "xcb"},
                      {"SDL_AUDIODRIVER", "dummy"}},
                     config.File("tarvik.log"));
    const std::string main = FindWindow("塔维克时间轴 V", 30s);
    ASSERT_FALSE(main.empty()) << ReadBytes(config.File("tarvik.log"));

    // The message box (titled as the program) comes first, then the folder dialog.
    std::string box;
    for (int i = 0; i < 300 && box.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        const std::string found = X("xdotool search --onlyvisible --name '^塔维克时间轴$'");
        box = found.substr(0, found.find('\n'));
    }
    ASSERT_FALSE(box.empty()) << "no message box; tarvik said:\n" << ReadBytes(config.File("tarvik.log"));
    X("xdotool windowfocus --sync " + box + " key Return");
    const std::string folders = FindWindow("选择保存字幕文件的文件夹", 15s);
    ASSERT_FALSE(folders.empty()) << "no folder dialog";
    X("xdotool windowfocus --sync " + folders + " key Return");

    // Opened: the picture shows, the subtitle is new at home, the companions are in the cache.
    const std::string shotPath = config.File("editing.png");
    int magenta = 0;
    const auto until = std::chrono::steady_clock::now() + 90s;
    while (magenta < 5000 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(500ms);
        X("import -window root " + shotPath);
        magenta = Magenta(QImage(QString::fromStdString(shotPath)));
    }
    EXPECT_GE(magenta, 5000) << "the film never opened; tarvik said:\n"
                             << ReadBytes(config.File("tarvik.log"));
    EXPECT_TRUE(std::filesystem::exists(config.File("home/片子.ass")));
    int cached = 0;
    for (const auto& entry : std::filesystem::directory_iterator(config.File("cache/tarvik"))) {
        const std::string name = entry.path().filename().string();
        cached += name.rfind("片子-", 0) == 0 &&
                  (name.ends_with(".wav") || name.ends_with(".ws") || name.ends_with(".ai"));
    }
    EXPECT_EQ(cached, 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disc), std::filesystem::directory_iterator()),
              1)
        << "only the film is on the disc";

    X("python3 -c '" + std::string(kCloseWindow) + "' " + main);
    const std::optional<int> status = WaitExit(m_tarvik, 15s);
    ASSERT_TRUE(status.has_value()) << "tarvik did not quit";
    m_tarvik = -1;
    EXPECT_EQ(*status, 0);
}

// The subtitles of the speaking film: two lines over its first sentence.
const std::string kSpeakingAss =
    "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0000,0000,0000,,Every line appears\r\n"
    "Dialogue: 0,0:00:04.50,0:00:08.00,Default,,0000,0000,0000,,The sound is the clock\r\n";

// A film with speech, opened into editing with its ASS file and seen on a larger screen.
class PlayingEndToEnd : public EndToEnd {
protected:
    PlayingEndToEnd() { m_screen = "1600x1000x24"; }

    void SetUp() override {
        EndToEnd::SetUp();
        if (IsSkipped()) return;
        if (!OnPath("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
    }

    // 说话.mkv: a test picture and spoken English from 1.5 s on, beside 说话.ass (kSpeakingAss).
    void MakeSpeakingFilm() {
        const std::string speech = m_dir.File("speech.wav");
        const pid_t speak = Start({"espeak-ng", "-v", "en", "-w", speech,
                                   "Every line appears and disappears on time. The sound is the clock, and "
                                   "the picture follows it wherever the pointer goes."},
                                  {});
        ASSERT_EQ(WaitExit(speak, 30s), std::optional<int>(0));
        ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=24", "-i", speech,
                            "-filter_complex", "[1:a]adelay=delays=1500:all=1,apad[a]", "-map", "0:v", "-map",
                            "[a]", "-t", "24", "-c:v", "mpeg4", "-c:a", "aac", "file:" + Film()}));
        WriteBytes(Subtitles(), kSpeakingAss);
    }

    std::string Film() const { return m_dir.File("说话.mkv"); }
    std::string Subtitles() const { return m_dir.File("说话.ass"); }
    std::string Log() const { return ReadBytes(m_dir.File("tarvik.log")); }

    // Starts tarvik on the film; returns its main window once editing has begun (the caption names
    // the subtitle file), or nothing.
    std::string StartEditing() {
        m_tarvik = Start({(BinDir() / "tarvik").string(), Film()},
                         {{"DISPLAY", m_display},
                          {"TARVIK_CONFIG_DIR", m_dir.Path().string()},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"SDL_AUDIODRIVER", "dummy"}},
                         m_dir.File("tarvik.log"));
        return FindWindow("说话.ass", 90s);
    }

    // Asks the main window to close and waits for the program to end; its exit status.
    std::optional<int> Quit(const std::string& main) {
        X("python3 -c '" + std::string(kCloseWindow) + "' " + main);
        const std::optional<int> status = WaitExit(m_tarvik, 15s);
        if (status) m_tarvik = -1;
        return status;
    }

    // Polls until DONE holds or LIMIT has passed; whether it held.
    static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    bool FileHolds(const std::string& path, const std::string& bytes, std::chrono::milliseconds limit) {
        return WaitUntil([&] { return std::filesystem::exists(path) && ReadBytes(path) == bytes; }, limit);
    }

    bool WindowGone(const std::string& name, std::chrono::milliseconds limit) {
        return WaitUntil([&] { return X("xdotool search --onlyvisible --name '" + name + "'").empty(); },
                         limit);
    }

    // F9 in the main window; the tool window once it shows. The film's set-up goes on a moment after
    // the caption names the file and lets no window open meanwhile, so the key is pressed again
    // until the window comes.
    std::string OpenToolWindow(const std::string& main) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            X("xdotool windowfocus --sync " + main);
            X("xdotool key F9");
            const std::string tools = FindWindow("塔维克工具", 2s);
            if (!tools.empty()) {
                X("xdotool windowfocus --sync " + tools);
                return tools;
            }
        }
        return {};
    }

    // The writer's working files (NAME.XXXXXX.tmp) left in the folder.
    std::vector<std::string> WorkingFiles() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            if (entry.path().extension() == ".tmp") left.push_back(entry.path().filename().string());
        }
        return left;
    }

    // Where the main window's client lies on the screen.
    QRect WindowPlace(const std::string& window) {
        std::map<std::string, int> g;
        const std::string shell = X("xdotool getwindowgeometry --shell " + window);
        for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"}) {
            const auto at = shell.find(std::string(key) + "=");
            if (at == std::string::npos) return {};
            g[key] = std::atoi(shell.c_str() + at + std::strlen(key) + 1);
        }
        return {g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]};
    }

    // The sound's place in ms, from the status line the caption shows while Scroll Lock is on.
    std::optional<int64_t> SoundAt(const std::string& window) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until) {
            const std::string title = X("xdotool getwindowname " + window);
            const auto at = title.find("目标");
            if (at != std::string::npos) return std::atoll(title.c_str() + at + std::strlen("目标"));
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // The play cursor in ms, once the status line of Scroll Lock shows MS; nothing when it does not
    // within a few seconds.
    std::optional<int64_t> PlayPosBecomes(const std::string& window, int64_t ms) {
        std::optional<int64_t> at;
        WaitUntil(
            [&] {
                at = SoundAt(window);
                return at == ms;
            },
            5s);
        return at;
    }

    QImage Shot(const std::string& path) {
        X("import -window root " + path);
        return QImage(QString::fromStdString(path));
    }

    TempDir m_dir;
};

// Pixels of AREA in SHOT whose colour is one of COLOURS.
int Count(const QImage& shot, const QRect& area, std::initializer_list<QColor> colours) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            for (const QColor& wanted : colours)
                count += c == wanted ? 1 : 0;
        }
    }
    return count;
}

int Differing(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

TEST_F(PlayingEndToEnd, ThePointerPlaysTheFilmWithItsPictureWaveAndSpansAndTheFileStaysIntact) {
    MakeSpeakingFilm();
    ASSERT_FALSE(HasFatalFailure());
    const std::string main = StartEditing();
    ASSERT_FALSE(main.empty()) << "editing never began; tarvik said:\n" << Log();
    std::this_thread::sleep_for(1500ms);
    const QRect window = WindowPlace(main);
    ASSERT_FALSE(window.isEmpty());
    const QPoint paused(window.center().x(), window.top() + 100);  // the pause zone, over the picture
    const QPoint playing(paused.x() + 400, paused.y());            // normal speed forwards

    X("xdotool mousemove " + std::to_string(paused.x()) + " " + std::to_string(paused.y()));
    X("xdotool windowfocus --sync " + main);
    X("xdotool key Scroll_Lock");
    std::this_thread::sleep_for(500ms);
    const std::optional<int64_t> before = SoundAt(main);
    ASSERT_TRUE(before.has_value()) << "no status line: " << X("xdotool getwindowname " + main);
    const QImage first = Shot(m_dir.File("first.png"));

    // The clock is judged against the time the pointer really rested in the playing zone, which a
    // busy machine may stretch beyond the 3 s asked for.
    const auto start = std::chrono::steady_clock::now();
    X("xdotool mousemove " + std::to_string(playing.x()) + " " + std::to_string(playing.y()));
    std::this_thread::sleep_for(3s);
    X("xdotool mousemove " + std::to_string(paused.x()) + " " + std::to_string(paused.y()));
    const double played =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(500ms);
    const std::optional<int64_t> after = SoundAt(main);
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(static_cast<double>(*after - *before), played, 500.0)
        << "the clock ran from " << *before << " to " << *after << " ms while the pointer played for "
        << played << " ms";
    const QImage second = Shot(m_dir.File("second.png"));
    if (const char* keep = std::getenv("TLE_SCREENSHOT_PLAYING"))
        std::filesystem::copy_file(m_dir.File("second.png"), keep,
                                   std::filesystem::copy_options::overwrite_existing);

    // The picture fills the top of the window; the wave panel lies lower down, with the waveform
    // green in and out of the spans and the focused span light above and below it.
    const QRect picture(window.left() + 50, window.top() + 20, window.width() - 100, 230);
    EXPECT_GT(Differing(first, second, picture), 3000) << "the picture did not change";
    const QRect lower(window.left(), window.top() + window.height() / 3, window.width(), window.height() / 2);
    EXPECT_GT(Count(second, lower, {QColor(0, 100, 0), QColor(16, 72, 24), QColor(0, 64, 0)}), 2000)
        << "no waveform";
    EXPECT_GT(Count(second, lower, {QColor(160, 170, 160)}), 2000) << "no span in focus";
    EXPECT_GT(Count(second, lower, {QColor(0, 32, 48)}), 500) << "no other span";

    EXPECT_EQ(Quit(main), std::optional<int>(0));
    EXPECT_EQ(ReadBytes(Subtitles()), kSpeakingAss) << "the subtitle file changed though nothing was edited";
    EXPECT_TRUE(WorkingFiles().empty());
}

// The tool window "塔维克工具" on the open film, driven by its keyboard focus order: the tab bar
// takes the focus when the window opens, Tab goes on through the page's controls in the order they
// are laid out, an arrow moves between the two options of the "对齐" tab and Ctrl+Tab to the next tab.
TEST_F(PlayingEndToEnd, TheToolWindowShiftsEverySubtitleUndoTakesItBackAndTheTextsAreExported) {
    MakeSpeakingFilm();
    ASSERT_FALSE(HasFatalFailure());
    const std::string main = StartEditing();
    ASSERT_FALSE(main.empty()) << "editing never began; tarvik said:\n" << Log();

    // F9, then 整体平移 and 3 seconds later (向后 >).
    ASSERT_FALSE(OpenToolWindow(main).empty()) << "F9 did not open the tool window";
    X("xdotool key Tab Right Tab");  // 对齐磁石, then 整体平移 with the shift controls shown; the seconds
    X("xdotool type 3");             // the field's "0" is selected as it takes the focus
    X("xdotool key Tab Tab space");  // past "< 向前" to "向后 >"
    std::string shifted = kSpeakingAss;
    for (const auto& [from, to] : {std::pair{"0:00:01.50,0:00:04.00", "0:00:04.50,0:00:07.00"},
                                   std::pair{"0:00:04.50,0:00:08.00", "0:00:07.50,0:00:11.00"}})
        shifted.replace(shifted.find(from), std::strlen(from), to);
    EXPECT_TRUE(FileHolds(Subtitles(), shifted, 10s)) << "the file was not shifted by 3 s:\n"
                                                      << ReadBytes(Subtitles()) << "tarvik said:\n"
                                                      << Log();

    // Esc closes the tool window; Ctrl+Z in the main window takes the shift back, in the file too.
    X("xdotool key Escape");
    ASSERT_TRUE(WindowGone("塔维克工具", 10s)) << "Esc left the tool window open";
    X("xdotool windowfocus --sync " + main);
    X("xdotool key ctrl+z");
    EXPECT_TRUE(FileHolds(Subtitles(), kSpeakingAss, 10s)) << "Ctrl+Z did not bring the file back:\n"
                                                           << ReadBytes(Subtitles());

    // The texts leave as a TXT beside the film: "导出TXT文本" is the first control of the third tab,
    // and the tool window closes after it.
    ASSERT_FALSE(OpenToolWindow(main).empty()) << "F9 did not open the tool window again";
    X("xdotool key ctrl+Tab ctrl+Tab space");
    EXPECT_TRUE(FileHolds(m_dir.File("说话.txt"),
                          "\xEF\xBB\xBF"
                          "Every line appears\r\n\r\nThe sound is the clock\r\n\r\n",
                          10s))
        << "no text export";
    EXPECT_TRUE(WindowGone("塔维克工具", 10s)) << "the tool window stayed open after the export";

    EXPECT_EQ(Quit(main), std::optional<int>(0));
    EXPECT_EQ(ReadBytes(Subtitles()), kSpeakingAss);
    EXPECT_TRUE(WorkingFiles().empty());
}

// Another program writes the subtitle file while the film is open: the program's next write (an
// undo that writes at once, then leaving) finds it, asks, and both versions survive.
TEST_F(PlayingEndToEnd, AnotherProgramsVersionIsFoundBeforeEveryWriteAndBothVersionsSurvive) {
    MakeSpeakingFilm();
    ASSERT_FALSE(HasFatalFailure());
    const std::string main = StartEditing();
    ASSERT_FALSE(main.empty()) << "editing never began; tarvik said:\n" << Log();
    // One edit written at once: everything 3 s later.
    ASSERT_FALSE(OpenToolWindow(main).empty()) << "F9 did not open the tool window";
    X("xdotool key Tab Right Tab");
    X("xdotool type 3");
    X("xdotool key Tab Tab space");
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(Subtitles()) != kSpeakingAss; }, 10s)) << Log();
    X("xdotool key Escape");
    ASSERT_TRUE(WindowGone("塔维克工具", 10s));

    // A text editor saves its version by rename.
    std::string theirs = kSpeakingAss;
    theirs.replace(theirs.find("Every line appears"), 18, "Another program's line");
    WriteBytes(Subtitles() + ".new", theirs);
    std::filesystem::rename(Subtitles() + ".new", Subtitles());
    // Ctrl+Z writes the file at once: the box asks first; Enter loads the other version.
    X("xdotool windowfocus --sync " + main);
    X("xdotool key ctrl+z");
    const std::string box = FindWindow("字幕文件被另一个程序改动", 10s);
    ASSERT_FALSE(box.empty()) << "no question about the other version; the file holds:\n"
                              << ReadBytes(Subtitles()) << Log();
    X("xdotool windowfocus --sync " + box);
    X("xdotool key Return");
    ASSERT_TRUE(WindowGone("字幕文件被另一个程序改动", 10s));
    EXPECT_TRUE(FileHolds(m_dir.File("说话.mine.ass"), kSpeakingAss, 10s))
        << "the undone version was not kept";
    EXPECT_EQ(ReadBytes(Subtitles()), theirs);

    // Another change, and no edit: leaving finds it too; Esc on the box keeps this program's version
    // (the one it loaded) and the newer one goes beside the film.
    std::string newer = theirs;
    newer.replace(newer.find("The sound is the clock"), 22, "A newer line");
    WriteBytes(Subtitles(), newer);
    X("python3 -c '" + std::string(kCloseWindow) + "' " + main);
    const std::string again = FindWindow("字幕文件被另一个程序改动", 10s);
    ASSERT_FALSE(again.empty()) << "leaving wrote without a question:\n" << ReadBytes(Subtitles());
    X("xdotool windowfocus --sync " + again);
    X("xdotool key Escape");
    EXPECT_EQ(WaitExit(m_tarvik, 15s), std::optional<int>(0)) << Log();
    m_tarvik = -1;
    EXPECT_EQ(ReadBytes(Subtitles()), theirs);
    EXPECT_EQ(ReadBytes(m_dir.File("说话.other.ass")), newer);
    EXPECT_EQ(ReadBytes(Subtitles() + ".bak"), kSpeakingAss) << "the backup is the file as opened";
    EXPECT_TRUE(WorkingFiles().empty());
}

// The timing engine's own edits on a copy of the subtitle file, with the magnets the program found
// for the film: what the program's file must hold after the same keys and drags. The program and
// this copy share the core; what the run checks is that each key and drag reached it at the
// expected place, on the expected subtitle, and that the file followed.
class Replay {
public:
    // SUBTITLES as the program opened it; the film's .ws, .ai and conditioned .wav the program wrote.
    bool Load(const std::string& subtitles, const std::string& ws, const std::string& ai,
              const std::string& wav) {
        const std::string base = (m_dir.Path() / "说话").string();
        std::filesystem::copy_file(subtitles, base + ".ass");
        std::filesystem::copy_file(ws, base + ".ws");
        LoadRequest request;
        request.BaseName = base;
        request.WsFileName = base + ".ws";
        request.MinDuration = MinDuration(m_rig.settings.MinTimePosition);
        m_rig.session.Files.SetRequest(request);
        if (!LoadSubtitles(request, m_rig.doc, m_rig.timeline, m_rig.dialogs).ok) return false;
        Analysis analysis;
        // Precise snapping, as the editor has it by default.
        if (!LoadAnalysis(ws, ai, Settings{}.ReadDelay, analysis, wav) || !analysis.Precise) return false;
        m_rig.magnets.In = std::move(analysis.MagnetsIn);
        m_rig.magnets.Out = std::move(analysis.MagnetsOut);
        m_rig.magnets.Precise = analysis.Precise;
        m_rig.place.Media.MediaLength = static_cast<Centis>(std::filesystem::file_size(ws) / 2);
        return true;
    }

    // The play cursor at MS, the pointer over the picture (ABOVEPICTURE) or below it; the subtitle
    // under the play cursor is in focus and under the cursor the view draws. False when none is.
    bool At(int64_t ms, bool abovePicture = true) {
        m_rig.place.PlayPos = ms;
        m_rig.panel.MouseY = abovePicture ? 0 : 2;
        m_rig.panel.VideoWindHeight = 1;
        const int under = CoveringSub(m_rig.timeline.WavSelect, ms / 10);
        m_rig.timeline.CursorSub = under;
        m_rig.doc.SubCurr = under;
        return under >= 0;
    }

    TimingEngine& Engine() { return m_rig.engine; }
    // Remembers the document and its map, to come back to them when the program undoes an edit.
    void Mark() {
        m_markDoc = m_rig.doc;
        m_markTimeline = m_rig.timeline;
    }
    void BackToMark() {
        // The document goes back; what it knows of the file on disk (last written by the edit taken
        // back) stays, as the program's undo keeps it.
        const FileStamp written = m_rig.doc.SubFileStamp;
        m_rig.doc = m_markDoc;
        m_rig.doc.SubFileStamp = written;
        m_rig.timeline = m_markTimeline;
    }
    const std::vector<TSub>& Subs() const { return m_rig.doc.Subs; }
    // The copy's file now; with SAVE, written first as the program writes it on leaving.
    std::string File(bool save = false) {
        if (save) {
            m_rig.doc.SubsDirty = true;
            m_rig.session.Files.Save();
        }
        return ReadBytes((m_dir.Path() / "说话.ass").string());
    }

private:
    TempDir m_dir;
    SessionRig m_rig{/*fakeFiles=*/false};
    Document m_markDoc;
    Timeline m_markTimeline;
};

// Timing by hand on the speaking film: the pointer plays it a moment and pauses it over the picture,
// the keys jump the play cursor to known moments and edit there, Ctrl+Z takes the last edit back, a
// drag on the wave panel moves a subtitle, and after the quit the file holds what the timing
// engine makes of the same edits, with the magnets moved onto the speech boundaries.
TEST_F(PlayingEndToEnd, KeysAndADragOnTheWavePanelTimeTheSubtitlesAndTheFileHoldsTheResult) {
    MakeSpeakingFilm();
    ASSERT_FALSE(HasFatalFailure());
    const std::string main = StartEditing();
    ASSERT_FALSE(main.empty()) << "editing never began; tarvik said:\n" << Log();
    const QRect window = WindowPlace(main);
    ASSERT_FALSE(window.isEmpty());
    Replay replay;
    ASSERT_TRUE(
        replay.Load(Subtitles(), m_dir.File("说话.ws"), m_dir.File("说话.ai"), m_dir.File("说话.wav")));

    const QPoint paused(window.center().x(), window.top() + 100);  // the pause zone, over the picture
    const auto pointer = [&](QPoint at) {
        X("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    };
    const auto keys = [&](const std::string& names) { X("xdotool key " + names); };
    pointer(paused);
    X("xdotool windowfocus --sync " + main);
    keys("Scroll_Lock");
    ASSERT_TRUE(SoundAt(main).has_value()) << "no status line: " << X("xdotool getwindowname " + main);

    // A moment of play, normal speed forwards, then paused again short of the first subtitle.
    pointer(paused + QPoint(400, 0));
    std::this_thread::sleep_for(700ms);
    pointer(paused);
    // A: two seconds back, not below 0. R: on to the next subtitle's start.
    keys("a a a");
    ASSERT_EQ(PlayPosBecomes(main, 0), std::optional<int64_t>(0));
    keys("r");
    ASSERT_EQ(PlayPosBecomes(main, 1500), std::optional<int64_t>(1500));

    // G: two seconds on, inside the first subtitle; K: its out-point here.
    keys("g");
    ASSERT_EQ(PlayPosBecomes(main, 3500), std::optional<int64_t>(3500));
    keys("k");
    ASSERT_TRUE(replay.At(3500));
    replay.Engine().CutOutAt(350);
    ASSERT_EQ(replay.Subs()[0].TimeOut, 350);

    // R: the second subtitle's start; J: its in-point here, snapped as the editor snaps it (in the
    // middle of the sentence no boundary of the speech lies within reach: it stays).
    keys("r");
    ASSERT_EQ(PlayPosBecomes(main, 4500), std::optional<int64_t>(4500));
    keys("j");
    ASSERT_TRUE(replay.At(4500));
    replay.Engine().CutInAt(450);

    // G, then X: the second subtitle is cut in two, and the file is written at once.
    keys("g");
    ASSERT_EQ(PlayPosBecomes(main, 6500), std::optional<int64_t>(6500));
    keys("x");
    ASSERT_TRUE(replay.At(6500));
    replay.Engine().Shear(1);
    ASSERT_EQ(replay.Subs().size(), 3u);
    const std::string afterSplit = replay.File();
    EXPECT_TRUE(FileHolds(Subtitles(), afterSplit, 10s)) << "after X the file holds:\n"
                                                         << ReadBytes(Subtitles()) << "expected:\n"
                                                         << afterSplit;

    // C: the part under the play cursor joins the one before it again, with a line break; Ctrl+Z
    // takes the join back.
    keys("c");
    replay.Mark();
    ASSERT_TRUE(replay.At(6500));
    replay.Engine().Joint(2);
    ASSERT_EQ(replay.Subs().size(), 2u);
    EXPECT_EQ(replay.Subs()[1].Dialogue.find("\\N") != std::string::npos, true) << replay.Subs()[1].Dialogue;
    EXPECT_TRUE(FileHolds(Subtitles(), replay.File(), 10s)) << "after C the file holds:\n"
                                                            << ReadBytes(Subtitles());
    keys("ctrl+z");
    replay.BackToMark();
    EXPECT_TRUE(FileHolds(Subtitles(), afterSplit, 10s)) << "Ctrl+Z did not take the join back:\n"
                                                         << ReadBytes(Subtitles());

    // A, A: back into the first subtitle, whose span the wave panel shows from its left edge on (the
    // view starts at 0 while the play cursor lies within its first width). A drag in the panel's
    // upper zone, 40 pixels to the right, moves the subtitle under the pointer 40 points later, as
    // far as the magnets and the rules let it.
    keys("a a");
    ASSERT_EQ(PlayPosBecomes(main, 2500), std::optional<int64_t>(2500));
    LayoutInput input;
    input.AppState = 5;
    input.ClientWidth = window.width();
    input.ClientHeight = window.height();
    const LayoutRect panel = ComputeFormLayout(input).PanelWav;
    ASSERT_GE(panel.Width, 2500 / 5) << "the view would not start at 0";
    const int point = (replay.Subs()[0].TimeIn + replay.Subs()[0].TimeOut) / 2;
    const QPoint grab(window.left() + panel.Left + point, window.top() + panel.Top + 30);
    pointer(grab);
    X("xdotool mousedown 1");
    pointer(grab + QPoint(40, 0));
    X("xdotool mouseup 1");
    ASSERT_TRUE(replay.At(2500, /*abovePicture=*/false));
    replay.Engine().Move(1, 40);
    EXPECT_GT(replay.Subs()[0].TimeIn, 150);

    EXPECT_EQ(Quit(main), std::optional<int>(0)) << Log();
    const std::string expected = replay.File(/*save=*/true);
    EXPECT_EQ(ReadBytes(Subtitles()), expected);
    EXPECT_TRUE(WorkingFiles().empty());
    // The texts: the first untouched, the second cut in two at a space, which neither part keeps.
    ASSERT_EQ(replay.Subs().size(), 3u);
    EXPECT_EQ(replay.Subs()[0].Dialogue, "Every line appears");
    EXPECT_EQ(replay.Subs()[1].Dialogue + " " + replay.Subs()[2].Dialogue, "The sound is the clock");
}

// The guide's way of timing a new script, pressed exactly as the README and the help teach it: the
// film's TXT script becomes five parked lines; G steps the play cursor on, V puts the next untimed
// line at the play cursor and K ends it there, line after line. Every line lands on its own speech
// in the script's order, and the file holds them all when the program quits.
TEST_F(PlayingEndToEnd, TheGuidesPressesTimeANewScriptLineAfterLine) {
    const char* const lines[] = {"One little line.", "Two more words.", "Three is here.", "Four comes next.",
                                 "Five and done."};
    std::string inputs, mix;
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=26"};
    for (int i = 0; i < 5; ++i) {
        const std::string speech = m_dir.File("line" + std::to_string(i) + ".wav");
        const pid_t speak = Start({"espeak-ng", "-v", "en", "-s", "190", "-w", speech, lines[i]}, {});
        ASSERT_EQ(WaitExit(speak, 30s), std::optional<int>(0));
        args.insert(args.end(), {"-i", speech});
        // Line i speaks from 2.1 + 4 i seconds, well within the four seconds between presses.
        const std::string delay = std::to_string(2100 + 4000 * i);
        mix +=
            "[" + std::to_string(i + 1) + ":a]adelay=delays=" + delay + ":all=1[a" + std::to_string(i) + "];";
        inputs += "[a" + std::to_string(i) + "]";
    }
    mix += inputs + "amix=inputs=5:normalize=0,apad[a]";
    args.insert(args.end(), {"-filter_complex", mix, "-map", "0:v", "-map", "[a]", "-t", "26", "-c:v",
                             "mpeg4", "-c:a", "aac", "file:" + m_dir.File("剧本.mkv")});
    ASSERT_TRUE(Ffmpeg(args));
    std::string script;
    for (const char* line : lines)
        script += std::string(line) + "\r\n\r\n";  // paragraphs, one a line
    WriteBytes(m_dir.File("剧本.txt"), script);

    m_tarvik = Start({(BinDir() / "tarvik").string(), m_dir.File("剧本.mkv")},
                     {{"DISPLAY", m_display},
                      {"TARVIK_CONFIG_DIR", m_dir.Path().string()},
                      {"QT_QPA_PLATFORM", "xcb"},
                      {"SDL_AUDIODRIVER", "dummy"}},
                     m_dir.File("tarvik.log"));
    const std::string main = FindWindow("剧本.ass", 90s);
    ASSERT_FALSE(main.empty()) << "editing never began; tarvik said:\n" << Log();
    const QRect window = WindowPlace(main);
    ASSERT_FALSE(window.isEmpty());
    // The pointer rests in the pause zone over the picture; Scroll Lock shows the play cursor.
    X("xdotool mousemove " + std::to_string(window.center().x()) + " " + std::to_string(window.top() + 100));
    X("xdotool windowfocus --sync " + main);
    const auto keys = [&](const std::string& names) { X("xdotool key " + names); };
    keys("Scroll_Lock");
    // A new script starts at the film's start, not at its parked lines.
    ASSERT_EQ(PlayPosBecomes(main, 0), std::optional<int64_t>(0)) << X("xdotool getwindowname " + main);

    for (int i = 0; i < 5; ++i) {
        keys("g");  // where line i begins
        ASSERT_EQ(PlayPosBecomes(main, 2000 + 4000 * i), std::optional<int64_t>(2000 + 4000 * i)) << i;
        keys("v");
        keys("g");  // where it ends
        ASSERT_EQ(PlayPosBecomes(main, 4000 + 4000 * i), std::optional<int64_t>(4000 + 4000 * i)) << i;
        keys("k");
    }
    EXPECT_EQ(Quit(main), std::optional<int>(0)) << Log();

    LoadRequest request;
    request.BaseName = m_dir.File("剧本");
    request.WsFileName = m_dir.File("剧本.ws");
    Document doc;
    FakeDialogs dialogs;
    ASSERT_TRUE(SubtitleLoad(request, doc, dialogs).ok);
    ASSERT_EQ(doc.Subs.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const TSub& s = doc.Subs[static_cast<size_t>(i)];
        EXPECT_EQ(s.Dialogue, lines[i]) << i;
        // In near the press (snapped onto the speech, which starts a tenth of a second later), out at
        // the second press.
        EXPECT_GE(s.TimeIn, 200 + 400 * i) << i;
        EXPECT_LE(s.TimeIn, 260 + 400 * i) << i;
        EXPECT_NEAR(s.TimeOut, 400 + 400 * i, 25) << i;
    }
}

}  // namespace
}  // namespace tle::test
