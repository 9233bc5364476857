// tarvik-cli snap on a film's analysed sound: a tone from 5.60 s to 6.50 s, analysed for real.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "audio/speech_signals.h"
#include "cli_document_support.h"
#include "support/shot_films.h"
#include "timing/magnet_search.h"

namespace tle::test {
namespace {

struct SnapFilm {
    SnapFilm() { spec.bursts = {{3.0, 4.2}, {5.6, 6.5}, {8.0, 9.3}}; }
    std::string Media() const { return sound.dir.File("film.mp4"); }
    // A settings file of its own with LINES in section Setup.
    std::string Settings(const std::string& lines) const {
        const std::string path = sound.dir.File("settings-" + std::to_string(++m_settings) + ".ini");
        WriteBytes(path, "[Setup]\n" + lines);
        return path;
    }
    ProcessOutput Snap(std::vector<std::string> args) const {
        args.insert(args.begin(), {"snap", Media()});
        return RunCli(args);
    }

    SignalSpec spec;
    AnalysedSignal sound{spec};

private:
    mutable int m_settings = 0;
};

// Where the editor's own search lands over the magnets as the analysis wrote them.
std::string LiteralJson(const SnapFilm& film, int64_t in, int64_t out) {
    Analysis a;
    EXPECT_TRUE(LoadAnalysis(film.sound.files.WsFileName, film.sound.files.AiFileName, 3, a));
    Magnets magnets{a.MagnetsIn, a.MagnetsOut};
    Timeline timeline;
    Document doc;
    TimingSettings settings;
    int64_t count = 0;
    MagnetSearch search(magnets, timeline, doc, settings, count);
    return "{\"in\":[" + std::to_string(search.AiSeachBeginAt(in, 20)) + "],\"out\":[" +
           std::to_string(search.AiSeachEndAt(out, 20)) + "]}\n";
}

TEST(CliSnap, WhereCutsLandWithTheMagnetsInForce) {
    const SnapFilm film;
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        // Onto the onset and onto the end plus the out-point delay of 0.3 s (a tone that stops dead
        // is heard until the point after its end); a time a point off a boundary stays as given.
        {"precise, by default",
         {"--in", "5.68,5.45,5.6,5.61", "--out", "6.75,6.82"},
         "{\"in\":[560,560,560,561],\"out\":[681,682]}\n"},
        {"nothing asked", {}, "{\"in\":[],\"out\":[]}\n"},
        {"the delay from the settings",
         {"--out", "6.5", "--settings", film.Settings("ReadDelay=1\n")},
         "{\"in\":[],\"out\":[661]}\n"},
        // The reach of a cut is 5 x TrackBarKeyStep + 5: at 0 a click 150 ms away stays.
        {"a short reach",
         {"--in", "5.45,5.57", "--settings", film.Settings("KeyStep=0\n")},
         "{\"in\":[545,560],\"out\":[]}\n"},
        // Without snapping the points are the times, to the nearest point, halves to even.
        {"magnets off",
         {"--in", "5.605,5.615,0.004,.5,7", "--settings", film.Settings("UseMagnet=0\n")},
         "{\"in\":[560,562,0,50,700],\"out\":[]}\n"},
        {"--literal", {"--in", "5.68", "--out", "6.75", "--literal"}, LiteralJson(film, 568, 675)},
        {"precise snapping off",
         {"--in", "5.68", "--out", "6.75", "--settings", film.Settings("PreciseMagnets=0\n")},
         LiteralJson(film, 568, 675)},
    };
    for (const auto& c : cases) {
        const auto r = film.Snap(c.args);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.want) << c.name;
    }
    EXPECT_NE(LiteralJson(film, 568, 675), "{\"in\":[560],\"out\":[681]}\n");
    // Nothing was written beside the film but the settings files of this test.
    for (const auto& entry : std::filesystem::directory_iterator(film.sound.dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "film.wav" || name == "film.ws" || name == "film.ai" ||
                    name.starts_with("settings-"))
            << name;
    }
}

TEST(CliSnap, BadTimesAndMissingFiles) {
    const SnapFilm film;
    for (const std::string bad : {"x", "-1", "1,,2", "1e2", "", "5.6,", "+3"}) {
        const auto r = film.Snap({"--in", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
    }
    EXPECT_EQ(film.Snap({"--in"}).status, 2);
    EXPECT_EQ(film.Snap({"--bogus"}).status, 2);

    std::filesystem::remove(film.sound.files.WavFileName);
    auto r = film.Snap({"--in", "5.6"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("film.wav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--literal"), std::string::npos) << r.err;
    r = film.Snap({"--in", "5.6", "--literal"});
    EXPECT_EQ(r.status, 0) << r.err;

    std::filesystem::remove(film.sound.files.AiFileName);
    r = film.Snap({"--in", "5.6", "--literal"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("analyse"), std::string::npos) << r.err;
}

// The companion files are checked by their sizes before they are read: a sparse 4 GB summary is
// refused at once, naming it, and so is a broken magnet file, naming that one. snap, tolerances and
// align say the same.
TEST(CliSnap, CompanionsThatDoNotFitAreRefusedByTheirSizesNamingTheFileAtFault) {
    const SnapFilm film;
    const std::string ws = film.sound.files.WsFileName;
    const std::string ai = film.sound.files.AiFileName;
    const std::string goodWs = ReadBytes(ws);
    const std::string goodAi = ReadBytes(ai);
    WriteBytes(film.sound.dir.File("film.srt"), "1\n00:00:05,000 --> 00:00:06,000\nx\n");
    const struct {
        const char* what;
        std::function<void()> damage;
        std::string names;
        std::string says;
    } cases[] = {
        {"a sparse 4 GB summary", [&] { ASSERT_EQ(::truncate(ws.c_str(), int64_t{4} << 30), 0); }, ws,
         "longer than the media"},
        {"a magnet file cut short", [&] { WriteBytes(ai, goodAi.substr(0, 100)); }, ai,
         "shorter than the waveform summary"},
    };
    for (const auto& c : cases) {
        WriteBytes(ws, goodWs);
        WriteBytes(ai, goodAi);
        c.damage();
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"snap", film.Media(), "--in", "5.6"},
              {"tolerances", film.Media(), "--width", "400"},
              {"align", film.Media()}}) {
            const ProcessOutput r = RunCli(args);
            EXPECT_EQ(r.status, 1) << c.what << " " << args[0];
            EXPECT_NE(r.err.find("tarvik-cli: " + c.names + ": " + c.says), std::string::npos)
                << c.what << " " << args[0] << ": " << r.err;
        }
    }
    WriteBytes(ws, goodWs);
}

}  // namespace
}  // namespace tle::test

namespace tle::test {
namespace {

// The film itself: cuts at 5.8 s and 7.0 s, 25 frames a second.
bool MakeCutFilm(const SnapFilm& film) {
    const ShotFilm cuts{160, 90, 25, {{"testsrc2", 145}, {"smptebars", 30}, {"mandelbrot", 50}}};
    return RunProgram("ffmpeg", ShotFilmArguments(cuts, film.Media())).status == 0;
}

TEST(CliSnap, WithShotsTheFilmsCutsHaveTheLastWord) {
    const SnapFilm film;
    ASSERT_TRUE(MakeCutFilm(film));
    // The magnets put the in-point near 5.60 s and the out-point near 6.80 s; the cuts then take the
    // in-point onto 5.80 s and the out-point two frames before 7.0 s.
    const std::string magnetsOnly = film.Snap({"--in", "5.68", "--out", "6.75"}).out;
    const auto snapped = film.Snap({"--in", "5.68", "--out", "6.75", "--shots"});
    ASSERT_EQ(snapped.status, 0) << snapped.err;
    EXPECT_EQ(snapped.out, "{\"in\":[580],\"out\":[692]}\n");
    EXPECT_TRUE(std::filesystem::exists(film.sound.dir.File("film.shots")));
    EXPECT_NE(magnetsOnly, snapped.out);
    const std::string narrow = film.Settings("ShotZone=3\nShotOutGap=0\n");  // both cuts out of reach
    EXPECT_EQ(film.Snap({"--in", "5.68", "--out", "6.75", "--shots", "--settings", narrow}).out, magnetsOnly);
    const std::string noGap = film.Settings("ShotOutGap=0\n");
    EXPECT_EQ(film.Snap({"--in", "5.68", "--out", "6.75", "--shots", "--settings", noGap}).out,
              "{\"in\":[580],\"out\":[700]}\n");

    WriteBytes(film.Media(), "no film any more");
    const auto broken = film.Snap({"--in", "5.68", "--shots"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
}

TEST(CliSnap, AlignWithShotsFollowsTheCuts) {
    const SnapFilm film;
    ASSERT_TRUE(MakeCutFilm(film));
    const std::string srt = film.sound.dir.File("film.srt");
    WriteBytes(srt, "1\r\n00:00:05,500 --> 00:00:06,600\r\nline\r\n\r\n");
    const auto plain = RunCli({"align", film.Media(), "--range", "3"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ReadBytes(srt).find("00:00:05,800 --> 00:00:06,920"), std::string::npos);
    WriteBytes(srt, "1\r\n00:00:05,500 --> 00:00:06,600\r\nline\r\n\r\n");
    const auto aligned = RunCli({"align", film.Media(), "--range", "3", "--shots"});
    ASSERT_EQ(aligned.status, 0) << aligned.err;
    EXPECT_NE(ReadBytes(srt).find("00:00:05,800 --> 00:00:06,920"), std::string::npos) << ReadBytes(srt);
}

}  // namespace
}  // namespace tle::test
