// The film's shot changes are looked for beside the editing: entering editing never waits for them,
// the tips line tells how far the search is, and the cuts reach the timing and the wave panel.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "audio/shot_file.h"
#include "editor_fakes.h"
#include "playback/wave_columns.h"

namespace tle::test {
namespace {

// A film of 100 frames at 25 a second, red until frame 60 and blue after; it waits before its
// frames until released.
class HeldFilm final : public PictureFrames {
public:
    void Release() {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    PictureOutcome Decode(const std::string&, int width, int height,
                          const std::function<void(const FilmPicture&)>& onStart,
                          const std::function<bool(const uint8_t*)>& onFrame, std::string&) override {
        ++decodes;
        onStart({40.0, 4.0});
        {
            std::unique_lock<std::mutex> hold(m_mutex);
            m_changed.wait(hold, [this] { return m_released; });
        }
        std::vector<uint8_t> red(size_t(width * height * 3), 0), blue = red;
        for (size_t i = 0; i < red.size(); i += 3) {
            red[i] = 220;
            blue[i + 2] = 220;
        }
        for (int f = 0; f < 100; ++f)
            if (!onFrame((f < 60 ? red : blue).data())) return PictureOutcome::Stopped;
        return PictureOutcome::Done;
    }

    std::atomic<int> decodes{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

struct ShotEditor : EditorFixture {
    ShotEditor() {
        picture = &film;
        StartEditor();
    }
    // Display ticks until the search has reported (it runs on a thread of its own).
    bool TickUntilShots() {
        for (int i = 0; i < 500 && editor->Session().Magnets.Shots.Shots.empty(); ++i) {
            clock.now += 50;
            editor->Timer4ShowWavTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !editor->Session().Magnets.Shots.Shots.empty();
    }
    HeldFilm film;
};

TEST(EditorShots, FoundBesideTheEditingAndKept) {
    ShotEditor f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5) << "entering editing does not wait for the picture";
    f.editor->FormLayoutFor(Client(1280, 800));
    f.editor->Timer4ShowWavTimer();
    EXPECT_EQ(f.editor->View().StaticTextTips, "正在检测镜头切换… 0%");
    // The tips bar is hidden while editing: the caption tells it too, after the film's name.
    const std::string caption = f.editor->View().Caption;
    ASSERT_GT(caption.size(), std::string("　正在检测镜头切换… 0%").size());
    EXPECT_EQ(caption.substr(caption.size() - std::string("　正在检测镜头切换… 0%").size()),
              "　正在检测镜头切换… 0%");
    EXPECT_FALSE(f.editor->Session().Magnets.Shots.HasFrames());
    f.film.Release();
    ASSERT_TRUE(f.TickUntilShots());
    EXPECT_EQ(f.editor->Session().Magnets.Shots, (ShotChanges{40.0, {2400}}));
    // Drawn at the next tick though the cursor stands still: one column of the line's colour.
    f.editor->Timer4ShowWavTimer();
    const PixelImage& wave = f.editor->WavePicture();
    int lines = 0;
    for (int x = 0; x < wave.Width(); ++x)
        lines += wave.At(x, 60) == kShotLine ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(f.editor->View().StaticTextTips.find("镜头切换"), std::string::npos);
    EXPECT_EQ(f.editor->View().Caption.find("镜头切换"), std::string::npos) << f.editor->View().Caption;
    EXPECT_EQ(ReadShotFile(f.dir.File("film.shots"), std::filesystem::file_size(f.Film())).State,
              ShotFileState::Usable);

    // Closed and opened again: read from the companion, the film is not decoded again.
    f.editor->ImageHomeClick(true, false);
    EXPECT_FALSE(f.editor->Session().Magnets.Shots.HasFrames());
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    ASSERT_TRUE(f.TickUntilShots());
    EXPECT_EQ(f.film.decodes, 1);
}

TEST(EditorShots, ClosingTheFilmStopsTheSearch) {
    ShotEditor f;
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    f.film.Release();
    f.editor->ImageHomeClick(true, false);  // returns: the search was stopped and joined
    EXPECT_EQ(f.editor->AppState(), 1);
    EXPECT_FALSE(f.editor->Session().Magnets.Shots.HasFrames());
}

// Once the search has found the cuts, every line is checked against them again.
TEST(EditorShots, TheCheckHearsOfTheCutsOnceFound) {
    ShotEditor f;
    f.WriteSubtitles({{1, 1, 248, 600, "一", false}, {2, 2, 1000, 1300, "二", false}});
    f.Open();
    ASSERT_EQ(f.editor->AppState(), 5);
    EXPECT_TRUE(f.editor->Problems().empty()) << "no cuts known yet";
    f.film.Release();
    ASSERT_TRUE(f.TickUntilShots());
    ASSERT_EQ(f.editor->Problems().size(), 1u);
    EXPECT_EQ(f.editor->Problems()[0].Kind, ProblemKind::kShotChange) << "two frames after the cut at 2.4 s";
    f.editor->ButtonFixTimingClick();
    EXPECT_EQ(f.Doc().Subs[0].TimeIn, 240);
    EXPECT_TRUE(f.editor->Problems().empty());
}

}  // namespace
}  // namespace tle::test
