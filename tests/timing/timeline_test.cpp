#include "timing/timeline.h"

#include <gtest/gtest.h>

#include "timing_rig.h"

namespace tle::test {
namespace {

TEST(Timeline, CreatSelAndIndMarksSpansLaterWins) {
    TimingRig rig(100);
    rig.timeline.WavSelect.assign(60, TWavSelect{});
    rig.SetSubs({{5, 10}, {10, 12}, {20, 15}, {30, 40}, {55, 70}});
    rig.timeline.WavSelect[0] = {true, 3};  // stale marks are cleared
    rig.engine.CreatSelAndInd();
    const auto& map = rig.timeline.WavSelect;
    EXPECT_EQ(map[0], (TWavSelect{false, -1}));
    EXPECT_EQ(map[9], (TWavSelect{true, 0}));
    EXPECT_EQ(map[10], (TWavSelect{true, 1}));  // the shared point belongs to the later subtitle
    for (int p = 13; p < 30; ++p)
        EXPECT_FALSE(map[static_cast<size_t>(p)].Select) << p;  // [20, 15] covers nothing
    EXPECT_EQ(map[40], (TWavSelect{true, 3}));
    EXPECT_EQ(map[59], (TWavSelect{true, 4}));  // cut at the end of the map
    for (const TSub& s : rig.doc.Subs)
        EXPECT_TRUE(s.Changed);
}

TEST(Timeline, RefillMatchesAFullFill) {
    TimingRig rig(300);
    rig.SetSubs({{10, 50}, {40, 80}, {90, 85}, {100, 200}, {150, 160}});
    rig.timeline.WavSelect.assign(rig.timeline.WavSelect.size(), TWavSelect{true, 7});
    RefillWavSelect(rig.timeline.WavSelect, rig.doc.Subs, 45, 155);
    EXPECT_EQ(rig.timeline.WavSelect[44], (TWavSelect{true, 7}));  // outside the range: untouched
    EXPECT_EQ(rig.timeline.WavSelect[156], (TWavSelect{true, 7}));
    RefillWavSelect(rig.timeline.WavSelect, rig.doc.Subs, -5, 44);
    RefillWavSelect(rig.timeline.WavSelect, rig.doc.Subs, 156, 99999);
    EXPECT_TRUE(rig.MapIsFresh());
}

TEST(Timeline, InitializeSubCurr) {
    const struct {
        std::vector<std::pair<Centis, Centis>> spans;
        int64_t ms;
        int want;
    } cases[] = {
        {{{100, 200}, {300, 400}}, 3500, 1},  // covered
        {{{100, 200}, {300, 400}}, 2500, 0},  // between: the last one started
        {{{100, 200}, {300, 400}}, 5000, 1},
        {{{100, 200}, {300, 400}}, 0, 0},  // before the first
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        TimingRig rig;
        rig.SetSubs(c.spans);
        rig.engine.InitializeSubCurr(c.ms);
        EXPECT_EQ(rig.doc.SubCurr, c.want) << c.ms;
    }
}

// A view of points 1000..1500 on a panel 500 wide at x = 10.
struct FocusRig : TimingRig {
    FocusRig() {
        panel.PanelWavLeft = 10;
        panel.PanelWavWidth = 500;
        panel.ViewBeginPoint = panel.LastBeginPoint = 2000;
        panel.LastEndPoint = 3000;
        panel.LastCursorPoint = 2400;
    }
    void PointAt(int point) {
        place.MouseOverWave = true;
        panel.MouseX = point - 1000 + 10;
    }
};

TEST(Timeline, FindCursorSubInWav) {
    FocusRig rig;
    rig.SetSubs({{900, 950}, {1100, 1150}, {1250, 1300}, {1320, 1310}, {1600, 1700}});
    rig.PointAt(1120);
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 1);
    rig.PointAt(1200);  // empty, 50 points from both neighbours: the later wins
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 2);
    rig.PointAt(1315);  // the reversed subtitle covers nothing: the nearest covered point wins
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 2);
    rig.PointAt(1200);
    rig.panel.MouseX = -400;  // left of the view: clamped to its first point
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 1);

    rig.place.MouseOverWave = false;
    rig.place.PlayPos = 12700;
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 2);
    rig.place.PlayPos = 20000;  // beyond the view: clamped to its last point, nearest is 2
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 2);
}

TEST(Timeline, FindCursorSubWithNothingInView) {
    FocusRig rig;
    rig.SetSubs({{500, 600}, {1200, 1100}, {1700, 1800}});
    rig.PointAt(1200);
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, -1);
    // Following the play cursor, a focus still in view stays.
    rig.place.MouseOverWave = false;
    rig.place.PlayPos = 12000;
    rig.timeline.CursorSub = 1;
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, 1);
    // One that left the view, or lies beyond the subtitles, is dropped.
    rig.timeline.CursorSub = 0;
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, -1);
    rig.timeline.CursorSub = 9;  // clamped to the last, which is out of view
    rig.engine.FindCursorSubInWav();
    EXPECT_EQ(rig.timeline.CursorSub, -1);
}

TEST(Timeline, CaptionLabels) {
    FocusRig rig;
    rig.panel.ClientWidth = 800;
    rig.SetSubs({{950, 1100}, {1200, 1290}, {1450, 1600}});
    rig.doc.Subs[1].Dialogue = std::string(76, 'x');
    rig.timeline.CursorSub = 1;
    const struct {
        int64_t ms;
        CaptionAlign want;
    } aligns[] = {{12290, CaptionAlign::kLeft},
                  {12300, CaptionAlign::kCenter},
                  {12600, CaptionAlign::kCenter},
                  {12610, CaptionAlign::kRight}};
    for (const auto& a : aligns) {
        rig.place.PlayPos = a.ms;
        EXPECT_EQ(rig.engine.RefreshSubSit().Cur.Align, a.want) << a.ms;
    }
    CaptionLabels labels = rig.engine.RefreshSubSit();
    EXPECT_TRUE(labels.Cur.Visible);
    EXPECT_EQ(labels.Cur.Left, 210);
    EXPECT_EQ(labels.Cur.Width, 90);
    EXPECT_EQ(labels.Cur.Caption, rig.doc.Subs[1].Dialogue);
    EXPECT_EQ(labels.Cur.Color, (RgbColor{255, 200, 0}));
    EXPECT_EQ(labels.Prev.Left, 10);  // starts left of the panel: cut at its edge
    EXPECT_EQ(labels.Prev.Width, 100);
    EXPECT_EQ(labels.Next.Left, 460);  // runs past the panel's right edge
    EXPECT_EQ(labels.Next.Width, 50);

    rig.timeline.CursorSub = 0;
    labels = rig.engine.RefreshSubSit();
    EXPECT_FALSE(labels.Prev.Visible);
    EXPECT_EQ(labels.Prev.Left, 899);
    rig.timeline.CursorSub = 2;
    labels = rig.engine.RefreshSubSit();
    EXPECT_FALSE(labels.Next.Visible);
    EXPECT_EQ(labels.Next.Left, 899);
    rig.settings.ShowSub = false;
    labels = rig.engine.RefreshSubSit();
    EXPECT_FALSE(labels.Cur.Visible || labels.Prev.Visible || labels.Next.Visible);
    EXPECT_EQ(labels.Cur.Left, -9999);
}

TEST(Timeline, RefSubAround) {
    FocusRig rig;
    rig.SetSubs({{100, 200}, {300, 400}, {500, 600}});
    rig.engine.RefSubAround(1);
    rig.engine.RefSubAround(0);
    rig.engine.RefSubAround(2);
    rig.engine.RefSubAround(3);
    rig.engine.RefSubAround(-1);
    ASSERT_EQ(rig.views.repaints.size(), 3u);
    EXPECT_EQ(rig.views.repaints[0].begin, 400);
    EXPECT_EQ(rig.views.repaints[0].end, 1000);
    EXPECT_EQ(rig.views.repaints[0].cursor, 2400);
    EXPECT_EQ(rig.views.repaints[1].begin, 0);
    EXPECT_EQ(rig.views.repaints[2].end, 20000);
}

TEST(Timeline, EndOfMediaClamp) {
    TimingRig rig(5000);
    rig.SetSubs({{100, 200}, {4850, 5200}, {4950, 5100}});
    rig.timeline.SubsInMedia = 7;
    rig.engine.ClampToMediaEnd();
    EXPECT_EQ(rig.timeline.SubsInMedia, 2);
    EXPECT_EQ(rig.Spans()[1], (std::pair<Centis, Centis>{4850, 5000}));
    EXPECT_EQ(rig.Spans()[2],
              (std::pair<Centis, Centis>{4950, 5100}));  // within the last second: passed over
    EXPECT_TRUE(rig.MapIsFresh());

    rig.SetSubs({{4920, 4990}, {4950, 5100}});  // every subtitle within the last second
    rig.timeline.SubsInMedia = 7;
    rig.engine.ClampToMediaEnd();
    EXPECT_EQ(rig.timeline.SubsInMedia, 7);
    EXPECT_EQ(rig.Spans()[1].second, 5100);
}

}  // namespace
}  // namespace tle::test
