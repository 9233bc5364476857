// Films with known cuts, made by ffmpeg from its own test pictures: for the shot detector's
// tests and for measuring it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "media/posix_process_runner.h"

namespace tle::test {

// One shot: a picture source of ffmpeg's and what is done to it.
struct FilmShot {
    std::string source;        // "testsrc2", "color=c=red", "mandelbrot" ...
    int frames = 25;           // how long it lasts (before any dissolve into the next)
    std::string chain;         // filters after it ("hue=h=90"), may be empty
    int startFrame = 0;        // frames of the source skipped: the same source at another moment
    int dissolveFrames = 0;    // this shot dissolves in from the one before over so many frames
    std::vector<int> flashes;  // frames of this shot that flash white
    std::string size;          // the source's own size when it is cropped or panned ("WxH"), else the film's

    FilmShot(std::string source_, int frames_, std::string chain_ = "", int startFrame_ = 0,
             int dissolveFrames_ = 0, std::vector<int> flashes_ = {}, std::string size_ = "")
        : source(std::move(source_)),
          frames(frames_),
          chain(std::move(chain_)),
          startFrame(startFrame_),
          dissolveFrames(dissolveFrames_),
          flashes(std::move(flashes_)),
          size(std::move(size_)) {}
};

struct ShotFilm {
    int width = 320;
    int height = 180;
    int rate = 25;
    std::vector<FilmShot> shots;
};

// The first frame of each new shot that begins with a cut (dissolves make none).
inline std::vector<int64_t> KnownCuts(const ShotFilm& film) {
    std::vector<int64_t> cuts;
    int64_t frames = 0;
    for (size_t i = 0; i < film.shots.size(); ++i) {
        const FilmShot& s = film.shots[i];
        if (i > 0 && s.dissolveFrames == 0) cuts.push_back(frames);
        frames += s.frames - (i > 0 ? s.dissolveFrames : 0);
    }
    return cuts;
}

inline int64_t FilmFrames(const ShotFilm& film) {
    int64_t frames = 0;
    for (size_t i = 0; i < film.shots.size(); ++i)
        frames += film.shots[i].frames - (i > 0 ? film.shots[i].dissolveFrames : 0);
    return frames;
}

inline std::string ShotFilmGraph(const ShotFilm& film) {
    const std::string size = std::to_string(film.width) + "x" + std::to_string(film.height);
    const std::string rate = std::to_string(film.rate);
    std::string graph;
    std::string current;
    int64_t frames = 0;
    for (size_t i = 0; i < film.shots.size(); ++i) {
        const FilmShot& s = film.shots[i];
        const std::string label = "s" + std::to_string(i);
        const char joiner = s.source.find('=') == std::string::npos ? '=' : ':';
        graph += s.source + joiner + "s=" + (s.size.empty() ? size : s.size) + ":r=" + rate +
                 ",trim=start_frame=" + std::to_string(s.startFrame) +
                 ":end_frame=" + std::to_string(s.startFrame + s.frames) + ",setpts=PTS-STARTPTS";
        if (!s.chain.empty()) graph += "," + s.chain;
        graph += ",scale=" + std::to_string(film.width) + ":" + std::to_string(film.height) +
                 ",setsar=1,format=yuv420p,settb=1/" + rate;
        for (int f : s.flashes)
            graph += ",drawbox=c=white@0.9:t=fill:enable='eq(n," + std::to_string(f) + ")'";
        graph += "[" + label + "];";
        if (i == 0) {
            current = label;
            frames = s.frames;
            continue;
        }
        const std::string joined = "j" + std::to_string(i);
        if (s.dissolveFrames > 0) {
            graph +=
                "[" + current + "][" + label +
                "]xfade=transition=fade:duration=" + std::to_string(double(s.dissolveFrames) / film.rate) +
                ":offset=" + std::to_string(double(frames - s.dissolveFrames) / film.rate) + "[" + joined +
                "];";
            frames += s.frames - s.dissolveFrames;
        } else {
            graph +=
                "[" + current + "][" + label + "]concat=n=2:v=1:a=0,settb=1/" + rate + "[" + joined + "];";
            frames += s.frames;
        }
        current = joined;
    }
    graph += "[" + current + "]null[out]";
    return graph;
}

// A film of random shots from a pool of sources, with dissolves and flashes, at RATE.
inline ShotFilm RandomFilm(unsigned seed, int rate) {
    std::mt19937 rng(seed);
    const std::vector<std::pair<std::string, std::string>> pool = {
        {"testsrc2", ""},
        {"testsrc2", "hue=h=70"},
        {"testsrc2", "hue=h=200:s=0.6"},
        {"testsrc", ""},
        {"smptebars", ""},
        {"smptehdbars", "eq=brightness=-0.1"},
        {"rgbtestsrc", ""},
        {"mandelbrot", ""},
        {"mandelbrot", "hue=h=120"},
        {"life=mold=10:ratio=0.4", ""},
        {"cellauto=rule=90", ""},
        {"gradients=speed=0.05", ""},
        {"gradients=seed=9:speed=0.02", ""},
        {"color=c=0x304050", ""},
        {"color=c=0x5a3020", "noise=alls=30:allf=t"},
        {"color=c=gray", "noise=alls=60:allf=t"},
        {"testsrc2", "crop=320:180:x='abs(mod(n*19,1920)-960)':y=0"},
    };
    ShotFilm film{320, 180, rate, {}};
    const int shots = 14 + static_cast<int>(rng() % 8);
    size_t last = pool.size();
    for (int i = 0; i < shots; ++i) {
        size_t pick = rng() % pool.size();
        // A cut from a still picture to the same picture is no cut at all.
        while (pick == last &&
               (pool[pick].first.rfind("color", 0) == 0 ||
                pool[pick].first.find("bars") != std::string::npos || pool[pick].first == "rgbtestsrc"))
            pick = rng() % pool.size();
        last = pick;
        const auto& [source, chain] = pool[pick];
        const int frames = 15 + static_cast<int>(rng() % 90);
        const bool pan = chain.rfind("crop", 0) == 0;
        // The first frames of the cellular sources are their random seed, not the shot.
        const int start = static_cast<int>(rng() % 400) + (source.rfind("life", 0) == 0 ? 5 : 0);
        const int dissolve = i > 0 && rng() % 6 == 0 ? 6 + static_cast<int>(rng() % 20) : 0;
        std::vector<int> flashes;
        if (rng() % 7 == 0 && frames > 20) {
            const int at = 8 + static_cast<int>(rng() % static_cast<unsigned>(frames - 16));
            flashes.push_back(at);
            if (rng() % 2 == 0) flashes.push_back(at + 1);
        }
        film.shots.emplace_back(source, std::max(frames, dissolve + 10), chain, start, dissolve, flashes,
                                pan ? "1280x180" : "");
    }
    return film;
}

// ffmpeg's arguments that encode FILM into PATH with the given video codec arguments.
inline std::vector<std::string> ShotFilmArguments(const ShotFilm& film, const std::string& path,
                                                  const std::vector<std::string>& codec = {
                                                      "-c:v", "libx264", "-preset", "veryfast", "-crf",
                                                      "23"}) {
    std::vector<std::string> args = {"-nostdin",          "-v",   "error", "-y", "-filter_complex",
                                     ShotFilmGraph(film), "-map", "[out]"};
    args.insert(args.end(), codec.begin(), codec.end());
    args.push_back("file:" + path);
    return args;
}

// Encodes FILM into PATH (H.264 unless CODEC says otherwise).
inline bool MakeShotFilm(const ShotFilm& film, const std::string& path,
                         const std::vector<std::string>& codec = {"-c:v", "libx264", "-preset", "veryfast",
                                                                  "-crf", "23"}) {
    PosixProcessRunner runner;
    auto p = runner.Start(runner.FindProgram("ffmpeg"), ShotFilmArguments(film, path, codec));
    return p && p->WaitFor(600000) == 0;
}

}  // namespace tle::test
