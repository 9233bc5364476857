// The buttons of the text tools on real files: export and reload are each other's inverse, a revised
// TXT reaches the file, conversions open as the document they become, and no tool ever writes over a
// file, not even one that appears after the tool window enabled the button.
#include "app/text_tool_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/tools_rig.h"
#include "app/tools_window_face.h"
#include "document/text_tools.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::ToolsRig;

// Holds just what a round trip has to preserve, so two documents compare equal whatever their
// other subtitle fields hold.
struct Timed {
    Centis in, out;
    std::string text;
    bool operator==(const Timed&) const = default;
};

// Copies the values out, so the snapshot stays as it was when a tool later replaces the subtitles
// in the document.
std::vector<Timed> Timings(const Document& doc) {
    std::vector<Timed> out;
    for (const TSub& s : doc.Subs)
        out.push_back({s.TimeIn, s.TimeOut, s.Dialogue});
    return out;
}

// Export, then reload the exported TXT unchanged: the document comes back as it was.
void ExpectRoundTrip(ToolsRig& rig, const std::string& what) {
    // Both snapshots have to be taken before the reload, which rebuilds the document they are
    // compared with.
    const std::vector<Timed> before = Timings(rig.doc);
    const std::vector<TOriginal> layer = rig.doc.LayerLines;
    ASSERT_EQ(rig.tools.ButtonSaveAsTxtClick(rig.base).Status, ToolStatus::kDone) << what;
    // The reload names the same layer that was exported; another one would put the texts on the
    // wrong lines.
    const TextToolResult r = rig.tools.ButtonReLoadTxtClick(rig.base + ".txt", 2, rig.doc.EditedLayer);
    ASSERT_EQ(r.Status, ToolStatus::kDone) << what << ": " << ::testing::PrintToString(rig.dialogs.errors);
    EXPECT_TRUE(r.Reloaded);
    EXPECT_TRUE(Timings(rig.doc) == before) << what;
    // The sizes must match before the loop indexes both lists. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(rig.doc.LayerLines.size(), layer.size()) << what;
    for (size_t i = 0; i < layer.size(); ++i)
        EXPECT_EQ(rig.doc.LayerLines[i].Dialogue, layer[i].Dialogue) << what << " line " << i;
}

TEST(TextToolButtons, ExportThenReloadGivesTheSameDocument) {
    {
        ToolsRig rig;
        // The texts cover what a plain text export could easily lose: a line break inside a
        // subtitle, an empty subtitle that must keep its place, and more than two parts in one.
        ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a\\Nb", "", "中文\\N三行\\Nthree", "x"})));
        ExpectRoundTrip(rig, "srt");
    }
    {
        ToolsRig rig;
        // The layer has to be chosen before opening, because opening decides which lines become
        // the edited subtitles. Here layer 1 is edited, with a style tag, two overlapping lines
        // and an empty one.
        rig.request.Layer = 1;
        ASSERT_TRUE(rig.Open(".ass", test::Ass({test::Dlg(1, "0:00:01.00", "0:00:03.00", "{\\i1}a\\Nb"),
                                                test::Dlg(1, "0:00:02.00", "0:00:04.00", "merged"),
                                                test::Dlg(0, "0:00:05.00", "0:00:06.00", "layer 0"),
                                                test::Dlg(1, "0:00:07.00", "0:00:08.00", "")})));
        const std::string other = test::Dlg(0, "0:00:05.00", "0:00:06.00", "layer 0");
        ExpectRoundTrip(rig, "ass");
        // The line of the layer not being edited is looked for as a whole, so a change to its
        // times, fields or text would be noticed.
        EXPECT_NE(test::ReadBytes(rig.base + ".ass").find(other), std::string::npos);
    }
}

TEST(TextToolButtons, CorpusFilesSurviveExportAndReload) {
    // Without a corpus the test is skipped rather than passed, so the result shows that nothing
    // was checked.
    if (test::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    int done = 0;
    for (const auto& entry : fs::recursive_directory_iterator(test::CorpusDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".srt" && ext != ".ass" && ext != ".ssa") continue;
        ToolsRig rig;
        rig.request.CodePage = "GBK";
        // The round trip writes the subtitle file, so it works on a copy in the rig's own folder
        // and leaves the corpus as it is.
        fs::copy_file(entry.path(), rig.base + ext);
        // copy_file carries the permissions over too. A read-only corpus file would give a copy
        // that the reload cannot write.
        fs::permissions(rig.base + ext, fs::perms::owner_read | fs::perms::owner_write);
        // A file that does not open is left out and not counted; this test is about files the
        // reader accepts.
        if (!rig.Reopen()) continue;
        ExpectRoundTrip(rig, entry.path().string());
        ++done;
    }
    // Guards against an empty success: if nearly every file were skipped, the loop would pass
    // without having tested anything.
    EXPECT_GT(done, 20);
}

// Ten lines meet eight subtitles, then two lines meet ten. Surplus lines are appended at parking
// times, and subtitles without a line keep their place with a placeholder text.
TEST(TextToolButtons, RevisedTxtReplacesAppendsAndMarks) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines(Lines(8, "old"))));
    test::WriteBytes(rig.dir.File("revised.txt"), "1\n2\n3\n4\n5\n6\n7\n8\n九\nten!\n");
    ASSERT_EQ(rig.tools.ButtonReLoadTxtClick(rig.dir.File("revised.txt"), 1, 0).Status, ToolStatus::kDone);
    ASSERT_EQ(rig.doc.Subs.size(), 10u);
    EXPECT_EQ(rig.doc.Subs[7].Dialogue, "8");
    // Parked from 8:00:01.00, 20 points a byte div (rhythm + 1), a second apart.
    EXPECT_EQ(rig.doc.Subs[8].TimeIn, ParkingTime + 100);
    // 九 is 3 bytes in UTF-8, so with rhythm 1 it lasts 3 * 20 div 2 = 30 hundredths.
    EXPECT_EQ(rig.doc.Subs[8].TimeOut, ParkingTime + 100 + 30);
    // The previous subtitle ends at 130 past the parking time, and a second more gives 230. The 4
    // bytes of "ten!" last 4 * 20 div 2 = 40, hence the end at 270.
    EXPECT_EQ(rig.doc.Subs[9].TimeIn, ParkingTime + 230);
    EXPECT_EQ(rig.doc.Subs[9].TimeOut, ParkingTime + 270);
    // A TXT without the mark, UTF-8 by its bytes only: the SRT stays UTF-8 without the mark.
    EXPECT_EQ(test::ReadBytes(rig.base + ".srt").substr(0, 3), "1\r\n");

    test::WriteBytes(rig.dir.File("short.txt"),
                     "\xEF\xBB\xBF"
                     "一\r\n二\r\n");
    ASSERT_EQ(rig.tools.ButtonReLoadTxtClick(rig.dir.File("short.txt"), 1, 0).Status, ToolStatus::kDone);
    EXPECT_EQ(rig.doc.Subs[1].Dialogue, "二");
    // The count stays at ten: subtitles 2 to 9 are marked, not removed, so their times are not
    // lost.
    for (size_t k = 2; k < 10; ++k)
        EXPECT_EQ(rig.doc.Subs[k].Dialogue, kPlaceholderText);
    EXPECT_TRUE(rig.doc.SubFileUtf8);
    // The byte order mark of the TXT is carried over to the SRT, unlike after the first reload,
    // whose TXT had none. Four bytes are compared: the mark and the first subtitle's number.
    EXPECT_EQ(test::ReadBytes(rig.base + ".srt").substr(0, 4),
              "\xEF\xBB\xBF"
              "1");
}

TEST(TextToolButtons, ReloadIntoAssWritesUtf8AndKeepsOtherLayersAndEditedTimes) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".ass", test::Ass({test::Dlg(0, "0:00:01.00", "0:00:02.00", "a"),
                                            test::Dlg(0, "0:00:03.00", "0:00:04.00", "b"),
                                            test::Dlg(1, "0:00:03.00", "0:00:04.00", "sign")})));
    // Changed in memory only, from 400 to 450. The file shows 0:00:04.50 below only if the reload
    // writes the document's times and not those it finds on disk.
    rig.doc.Subs[1].TimeOut = 450;  // an edit not yet written
    test::WriteBytes(rig.dir.File("gbk.txt"), "\xD2\xBB\r\n\xB6\xFE\r\n\xC8\xFD\r\n");  // 一 二 三 in GBK
    // The TXT is decoded with the document's code page, so this must be set before the click.
    rig.doc.CodePage = "GBK";
    ASSERT_EQ(rig.tools.ButtonReLoadTxtClick(rig.dir.File("gbk.txt"), 2, 0).Status, ToolStatus::kDone);
    const std::string file = test::ReadBytes(rig.base + ".ass");
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    // The sign has the same times as the edited line "b" but lies on layer 1, so matching by time
    // alone would overwrite it.
    EXPECT_NE(file.find(test::Dlg(1, "0:00:03.00", "0:00:04.00", "sign")), std::string::npos);
    EXPECT_NE(file.find("Dialogue: 0,0:00:03.00,0:00:04.50,Default,,0000,0000,0000,,二"), std::string::npos);
    // Two subtitles are on layer 0 and the TXT has three lines, so the third is appended; the sign
    // does not count as a subtitle here.
    ASSERT_EQ(rig.doc.Subs.size(), 3u);
    EXPECT_EQ(rig.doc.Subs[2].Dialogue, "三");
}

TEST(TextToolButtons, NoTxtOrAFailedWriteChangesNothing) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"one", "two"})));
    rig.doc.Subs[0].TimeOut += 30;
    rig.doc.SubsDirty = true;
    // Taken after the edit, so the later comparison proves that the unsaved change survived and
    // not just that the file was read again.
    const std::vector<Timed> edited = Timings(rig.doc);
    const std::string onDisk = test::ReadBytes(rig.base + ".srt");

    // An empty name is a cancelled choice: nothing happens and no error is shown, in contrast to a
    // named file that is missing.
    EXPECT_EQ(rig.tools.ButtonReLoadTxtClick("", 2, 0).Status, ToolStatus::kNothing);
    EXPECT_TRUE(rig.dialogs.errors.empty());
    EXPECT_EQ(rig.tools.ButtonReLoadTxtClick(rig.dir.File("gone.txt"), 2, 0).Status, ToolStatus::kFailed);
    ASSERT_EQ(rig.dialogs.errors.size(), 1u);
    EXPECT_EQ(rig.dialogs.errors[0], "　　" + rig.dir.File("gone.txt") + " 不存在，请重新选择。");

    // Invalid bytes in the code page: not read, not guessed.
    test::WriteBytes(rig.dir.File("bad.txt"), "ok\r\n\x81\r\n");
    rig.doc.CodePage = "GBK";
    // In GBK, 0x81 opens a two-byte character, and the carriage return after it cannot complete
    // one. One bad line rejects the whole TXT, although the first line is readable.
    EXPECT_EQ(rig.tools.ButtonReLoadTxtClick(rig.dir.File("bad.txt"), 2, 0).Status, ToolStatus::kFailed);

    // A read-only subtitle file cannot be written (root too): the document keeps its unsaved edit.
    test::WriteBytes(rig.dir.File("new.txt"), "new one\r\nnew two\r\n");
    ::chmod((rig.base + ".srt").c_str(), 0444);
    EXPECT_EQ(rig.tools.ButtonReLoadTxtClick(rig.dir.File("new.txt"), 2, 0).Status, ToolStatus::kFailed);
    // The new texts may reach the document only once the file is written. Otherwise the window
    // would show text that the disk does not have, and the edit would be gone.
    EXPECT_TRUE(Timings(rig.doc) == edited);
    EXPECT_TRUE(rig.doc.SubsDirty);
    EXPECT_EQ(test::ReadBytes(rig.base + ".srt"), onDisk);
    // One error each for the missing file, the unreadable bytes and the failed write; the
    // cancelled choice added none.
    EXPECT_EQ(rig.dialogs.errors.size(), 3u);
}

TEST(TextToolButtons, ConversionOpensWhatTheReaderPrefers) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"a\\Nb", "c"})));
    rig.doc.Subs[1].TimeOut += 20;  // not yet written: the SRT gets it before the file is read again
    rig.doc.SubsDirty = true;
    const std::vector<Timed> before = Timings(rig.doc);
    // The size given here becomes the PlayRes of the new ASS file. Both film.srt and film.ass
    // exist afterwards, and the reader takes the ASS.
    const TextToolResult toAss = rig.tools.ButtonSaveAsClick(rig.base, 800, 450, 0);
    ASSERT_EQ(toAss.Status, ToolStatus::kDone);
    EXPECT_EQ(toAss.Written, Lines{rig.base + ".ass"});
    EXPECT_EQ(rig.doc.SubFileName, rig.base + ".ass");
    EXPECT_TRUE(Timings(rig.doc) == before);
    EXPECT_NE(test::ReadBytes(rig.base + ".ass").find("PlayResX:800\r\nPlayResY:450\r\n"), std::string::npos);
    // The second subtitle ended at 6 s, and the 20 hundredths added in memory make it 06,200. This
    // shows that the pending edit was saved to the old file as well.
    EXPECT_NE(test::ReadBytes(rig.base + ".srt").find("00:00:04,000 --> 00:00:06,200"), std::string::npos);

    // The open document is now ASS, so the same button converts to SRT. It needs another base name
    // because film.srt is still there and would be refused.
    const TextToolResult toSrt = rig.tools.ButtonSaveAsClick(rig.dir.File("other"), 1, 1, 0);
    ASSERT_EQ(toSrt.Status, ToolStatus::kDone);
    EXPECT_EQ(rig.doc.SubFileName, rig.base + ".ass") << "the ASS file stays open";
    EXPECT_NE(
        test::ReadBytes(rig.dir.File("other.srt")).find("1\r\n00:00:01,000 --> 00:00:03,000\r\na\\Nb\r\n"),
        std::string::npos);
}

// The tool window enabled the button while the target was absent; it appeared before the click.
TEST(TextToolButtons, ATargetThatAppearsAfterEnablingIsNeverWrittenOver) {
    // Each case pairs the flag that enables a button with its handler. The bilingual export
    // appears twice because either of its two files must be enough to refuse it.
    const struct {
        const char* name;
        std::string appears;  // file name after "film"
        bool TextToolsFace::*enabled;
        TextToolResult (*click)(ToolsRig&);
    } cases[] = {
        {"txt", ".txt", &TextToolsFace::SaveAsTxtEnabled,
         [](ToolsRig& r) { return r.tools.ButtonSaveAsTxtClick(r.base); }},
        {"chinese half", ".chs.txt", &TextToolsFace::Save2LEnabled,
         [](ToolsRig& r) { return r.tools.ButtonSave2LClick(r.base); }},
        {"english half", ".eng.txt", &TextToolsFace::Save2LEnabled,
         [](ToolsRig& r) { return r.tools.ButtonSave2LClick(r.base); }},
        {"conversion", ".ass", &TextToolsFace::SaveAsEnabled,
         [](ToolsRig& r) { return r.tools.ButtonSaveAsClick(r.base, 1, 1, 0); }},
    };
    for (const auto& c : cases) {
        ToolsRig rig;
        ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"中文\\NEnglish"})));
        const TextToolsFace face =
            TextToolsTabFace({5, rig.doc.SubFormat, FindToolTargets(rig.base), 0, false});
        // The button has to be enabled at this point, or the refusal below would not show that the
        // handler looks at the disk again for itself.
        ASSERT_TRUE(face.*c.enabled) << c.name;
        test::WriteBytes(rig.base + c.appears, "someone else's");
        const TextToolResult r = c.click(rig);
        EXPECT_EQ(r.Status, ToolStatus::kRefused) << c.name;
        EXPECT_EQ(test::ReadBytes(rig.base + c.appears), "someone else's") << c.name;
        EXPECT_EQ(rig.dialogs.errors, Lines{"　　" + rig.base + c.appears + " 已经存在，没有覆盖它。"})
            << c.name;
        // With .eng.txt in the way, .chs.txt must not have been written first, so both targets are
        // checked before either is created. The second condition spares the case where .chs.txt
        // itself is the file that appeared.
        EXPECT_FALSE(fs::exists(rig.base + ".chs.txt") && c.appears == ".eng.txt") << "no half of a pair";
        // After a refused conversion the document must stay on its SRT and not open the foreign
        // .ass beside it.
        EXPECT_EQ(rig.doc.SubFileName, rig.base + ".srt") << c.name;
    }
}

TEST(TextToolButtons, BilingualFilesBothWritten) {
    ToolsRig rig;
    ASSERT_TRUE(rig.Open(".srt", test::SrtLines({"中文\\NEnglish", "只有中文"})));
    // The break at the end leaves an empty second half. It is set in memory after opening, so the
    // export has to work from the document.
    rig.doc.Subs[1].Dialogue = "只有中文\\N";  // as typed in the dictation field
    const TextToolResult r = rig.tools.ButtonSave2LClick(rig.base);
    ASSERT_EQ(r.Status, ToolStatus::kDone);
    EXPECT_EQ(r.Written, (Lines{rig.base + ".chs.txt", rig.base + ".eng.txt"}));
    EXPECT_EQ(test::ReadBytes(rig.base + ".chs.txt"), "\xEF\xBB\xBF中文\r\n\r\n只有中文\r\n\r\n");
    // The empty half is written as [Empty], which keeps the entries of the two files in step, one
    // for each subtitle.
    EXPECT_EQ(test::ReadBytes(rig.base + ".eng.txt"),
              "\xEF\xBB\xBF"
              "English\r\n\r\n[Empty]\r\n\r\n");
}

TEST(ToolsWindowFace, TextToolsEnabledOnlyWhileEditingAndTheTargetIsAbsent) {
    // The defaults, a subtitle in focus and Shift not held, keep the checks short; the cut
    // button's checks pass both values explicitly.
    const auto face = [](int state, int format, ToolTargets present, int cursor = 0, bool shift = false) {
        return TextToolsTabFace({state, format, present, cursor, shift});
    };
    const TextToolsFace home = face(1, kAss, {});
    EXPECT_FALSE(home.SaveAsTxtEnabled || home.Save2LEnabled || home.ReLoadTxtEnabled || home.SaveAsEnabled ||
                 home.CutVideoEnabled);
    const TextToolsFace free = face(5, kSrt, {});
    EXPECT_TRUE(free.SaveAsTxtEnabled && free.Save2LEnabled && free.ReLoadTxtEnabled && free.SaveAsEnabled &&
                free.CutVideoEnabled);
    EXPECT_EQ(free.SaveAsCaption, "转为ASS格式");
    EXPECT_EQ(face(7, kSsa, {}).SaveAsCaption, "转为SRT格式");
    EXPECT_FALSE(face(5, kSrt, {.Txt = true}).SaveAsTxtEnabled);
    EXPECT_FALSE(face(5, kSrt, {.Chs = true}).Save2LEnabled);
    EXPECT_FALSE(face(5, kSrt, {.Eng = true}).Save2LEnabled);
    // What blocks a conversion depends on the open format: SRT becomes ASS, while ASS and SSA
    // become SRT. A file of the open document's own format therefore never blocks it.
    EXPECT_FALSE(face(5, kSrt, {.Ass = true}).SaveAsEnabled);
    EXPECT_TRUE(face(5, kSrt, {.Srt = true}).SaveAsEnabled);
    EXPECT_FALSE(face(5, kAss, {.Srt = true}).SaveAsEnabled);
    EXPECT_TRUE(face(5, kSsa, {.Ass = true}).SaveAsEnabled);
    // Reloading writes into the subtitle file already open and creates no new one, so existing
    // export files do not disable it.
    EXPECT_TRUE(face(5, kAss, {.Txt = true, .Chs = true, .Srt = true}).ReLoadTxtEnabled);
    // A greyed-out export says why in its hint.
    EXPECT_EQ(free.SaveAsTxtHint, "生成.txt在视频文件夹");
    EXPECT_EQ(face(5, kSrt, {.Txt = true}).SaveAsTxtHint, "生成.txt在视频文件夹（.txt已存在，不会覆盖）");
    EXPECT_EQ(home.SaveAsTxtHint, "生成.txt在视频文件夹（打开影片后可用）");
    EXPECT_EQ(face(5, kSrt, {.Eng = true}).Save2LHint,
              "生成.chs.txt和.eng.txt在视频文件夹（.eng.txt已存在，不会覆盖）");
    EXPECT_EQ(face(5, kAss, {.Srt = true}).SaveAsHint, "格式互换（.srt已存在，不会覆盖）");
    // The cut button shows only while editing with a subtitle in focus and Shift held.
    EXPECT_TRUE(face(5, kAss, {}, 0, true).CutVideoVisible);
    // The label and the cut button take turns: whichever state shows one hides the other.
    EXPECT_FALSE(face(5, kAss, {}, 0, true).Label24Visible);
    EXPECT_FALSE(face(5, kAss, {}, -1, true).CutVideoVisible);
    EXPECT_FALSE(face(4, kAss, {}, 0, true).CutVideoVisible);
    EXPECT_FALSE(face(5, kAss, {}, 0, false).CutVideoVisible);
    EXPECT_TRUE(TabSheet23Show(true).CutVideoVisible);
    EXPECT_TRUE(TabSheet23Show(false).Label24Visible);
    EXPECT_TRUE(TabSheet23Show(false).PlayModesOff);
}

// Only existence counts, so empty files are enough. film.eng.txt must not be taken for film.txt,
// though both end in .txt.
TEST(ToolsWindowFace, TargetsFoundOnDisk) {
    test::TempDir dir;
    test::WriteBytes(dir.File("film.eng.txt"), "");
    test::WriteBytes(dir.File("film.ass"), "");
    const ToolTargets t = FindToolTargets(dir.File("film"));
    EXPECT_TRUE(!t.Txt && !t.Chs && t.Eng && !t.Srt && t.Ass);
}

}  // namespace
}  // namespace tle
