// The films the shot detector is measured on: cuts between varied and between similar shots,
// dissolves, flashes, fast motion, noise and stills.
#pragma once

#include <string>
#include <vector>

#include "support/shot_films.h"

namespace tle::bench {

// Builds a fixed list of synthetic test films, each a frame description followed by an ordered run
// of shots that name an ffmpeg test source, a length and optional extras. A call makes a fresh
// list from constants alone, so repeated runs measure the same material. The braces fill fields by
// position, so the empty strings and zeros inside a shot hold places for later values.
struct NamedFilm {
    std::string name;
    test::ShotFilm film;
};

inline std::vector<NamedFilm> ShotFilmSet() {
    using test::FilmShot;
    // The window sweeps back and forth 23 pixels a frame: x is 960 at n=0, 17 at n=41, 6 at n=42,
    // then climbs again. It never passes 960, and 960 + 320 is the 1280 width given with it. The
    // quotes keep the commas inside the expression from ending the filter.
    const std::string pan = "crop=320:180:x='abs(mod(n*23,1920)-960)':y=0";
    // x stays within 10 to 70 and y within 5 to 35, so the window reaches at most 390 by 215 and
    // fits the 400x220 source.
    const std::string shake = "crop=320:180:x='40+30*sin(n*1.7)':y='20+15*cos(n*2.3)'";
    std::vector<NamedFilm> set;
    set.push_back({"varied",
                   {320,
                    180,
                    25,
                    {
                        {"testsrc2", 60},
                        {"testsrc2", 50, "hue=h=120"},
                        {"smptebars", 40},
                        {"mandelbrot", 70, "", 0, 0, {30}},
                        {"life=mold=10:ratio=0.5", 60, "", 5},
                        {"color=c=navy", 30},
                        {"color=c=gray", 50, "noise=alls=80:allf=t"},
                        {"testsrc2", 60, "", 400},
                        {"rgbtestsrc", 40, "", 0, 12},
                        {"cellauto=rule=110", 60},
                        {"gradients", 50, "", 0, 0, {10, 11}},
                        {"testsrc", 45, "", 0, 4},
                        {"color=c=darkred", 35},
                        {"testsrc2", 50, "hue=h=240", 700},
                    }}});
    // Neighbours often share a generator and differ only in hue, brightness, seed or a number,
    // which makes these cuts harder to see.
    set.push_back({"similar",
                   {320,
                    180,
                    25,
                    {
                        {"testsrc2", 50},
                        {"testsrc2", 50, "", 300},
                        {"testsrc2", 50, "hue=h=25", 600},
                        {"testsrc2", 50, "eq=brightness=0.1", 900},
                        {"smptebars", 40},
                        {"smptehdbars", 40},
                        {"mandelbrot", 60},
                        {"mandelbrot", 60, "", 200},
                        {"color=c=0x404040", 30},
                        {"color=c=0x606060", 30},
                        {"gradients=seed=1", 50},
                        {"gradients=seed=2", 50},
                    }}});
    // Pan needs the 1280x180 source and shake the 400x220 one. The last two shots differ only by
    // the hue filter, which alters chroma and leaves luma alone.
    set.push_back({"motion",
                   {320,
                    180,
                    25,
                    {
                        {"testsrc2", 60, pan, 0, 0, {}, "1280x180"},
                        {"testsrc2", 60, pan + ",hue=h=90", 300, 0, {}, "1280x180"},
                        {"smptehdbars", 50, shake, 0, 0, {20}, "400x220"},
                        {"testsrc2", 50, shake, 0, 10, {}, "400x220"},
                        {"life=mold=10:ratio=0.3:rule=B3/S23", 50, "", 5},
                        {"mandelbrot", 50, shake, 0, 0, {}, "400x220"},
                        {"testsrc2", 60, pan, 500, 0, {5, 6, 7}, "1280x180"},
                        {"cellauto=rule=30", 50},
                        {"testsrc2", 60, pan + ",hue=h=200", 800, 6, {}, "1280x180"},
                        {"color=c=gray", 40, "noise=alls=40:allf=t"},
                        {"color=c=gray", 40, "noise=alls=40:allf=t,hue=h=60:s=3"},
                    }}});
    return set;
}

}  // namespace tle::bench
