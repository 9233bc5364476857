// The subtitle file changed by another program between two writes of ours: nothing of either version
// is lost, and the copies kept before the first write hold the file as it was opened.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "document/document_fixture.h"
#include "document/subtitle_writer.h"
#include "document/text_file.h"
#include "document/time_codes.h"
#include "support/fake_clock.h"

namespace tle {
namespace {

namespace fs = std::filesystem;

const std::string kOpened = "1\r\n00:00:01,000 --> 00:00:02,000\r\nopened\r\n\r\n";
// Equal length means the file's size cannot give an in-place change away.
const std::string kTheirs = "1\r\n00:00:01,000 --> 00:00:02,000\r\ntheirs\r\n\r\n";  // as long as kOpened

// The first three leave other bytes at the path, the last two the same bytes. Writing in place
// keeps the file's inode, a rename puts a new file at the path, and a touch alters only the
// modification time.
enum class Change { kInPlace, kInPlaceLonger, kByRename, kTouchOnly, kSameBytesByRename };

struct ChangeCase {
    const char* name;
    Change change;
    // True when the bytes left behind differ from those before the change. The writer has to ask
    // in exactly these cases.
    bool changesText;
};

const ChangeCase kChanges[] = {
    {"a text editor saving in place, same size", Change::kInPlace, true},
    {"a text editor saving in place, longer", Change::kInPlaceLonger, true},
    {"a program saving by rename", Change::kByRename, true},
    {"only the times touched", Change::kTouchOnly, false},
    {"the same bytes saved by rename", Change::kSameBytesByRename, false},
};

// What another program does to PATH; returns the bytes it leaves there.
std::string ChangeFile(const std::string& path, Change change) {
    const std::string before = test::ReadBytes(path);
    switch (change) {
        case Change::kInPlace:
        case Change::kInPlaceLonger: {
            // substr(3) drops the leading "1\r\n", so the longer version is kTheirs followed by a
            // second entry numbered 2 with the same times and text.
            const std::string bytes =
                change == Change::kInPlace ? kTheirs : kTheirs + "2\r\n" + kTheirs.substr(3);
            // Without O_CREAT the file has to exist already. Truncating it keeps the inode, unlike
            // the rename below.
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            EXPECT_GE(fd, 0);
            EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            ::close(fd);
            return bytes;
        }
        case Change::kByRename:
        case Change::kSameBytesByRename: {
            const std::string bytes = change == Change::kByRename ? kTheirs : before;
            test::WriteBytes(path + ".new", bytes);
            // The rename uses up the .new name, so the folder holds no extra file afterwards.
            // Tests that count its files rely on that.
            fs::rename(path + ".new", path);
            return bytes;
        }
        case Change::kTouchOnly:
            fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
            return before;
    }
    // Reached only by a value outside the enumeration, since every listed change returns inside
    // the switch.
    return before;
}

// Every test starts with kOpened on the disk and loaded. The writer's callback counts its calls in
// reloads, which shows whether the user's choice led to a reload.
class OtherProgram : public ::testing::Test, public test::DocumentFixture {
protected:
    test::FakeClock clock;
    // Base classes are built before members, and members in the order declared, so doc, dialogs
    // and clock all exist when the writer is constructed.
    SubtitleWriter writer{doc, dialogs, clock};
    std::string srt = base + ".srt";
    int reloads = 0;

    void SetUp() override {
        test::WriteBytes(srt, kOpened);
        ASSERT_TRUE(Load().ok);
        // As the editor does: the other version is read again into the document.
        writer.SetLoadOtherVersion([this] {
            ++reloads;
            // This stays set after the callback returns. A test that wants a fresh open afterwards
            // has to set it back to false, or its Load would count as a reload.
            request.Reload = true;
            Load();
        });
    }
    // Moves only the start time, in hundredths of a second, and marks both the subtitle and the
    // document. Ours() with the same value gives the file expected after the save.
    void EditTo(Centis timeIn) {
        doc.Subs[0].TimeIn = timeIn;
        doc.Subs[0].Changed = true;
        doc.SubsDirty = true;
    }
    // Holds only while the document has the text and end time of kOpened: Ours(60) starts at
    // 00:00:00,600. After the other version is loaded the text is "theirs" and the expected bytes
    // must be spelled out.
    std::string Ours(Centis timeIn) const {
        return "1\r\n" + IntToTimeStr(timeIn) + " --> 00:00:02,000\r\nopened\r\n\r\n";
    }
};

// Ten runs: five kinds of change, each before any write of ours and after one. The outcome may
// depend only on whether the bytes changed, not on how they were replaced.
TEST_F(OtherProgram, KeepingMineWritesItAndKeepsTheOtherVersionBesideTheFile) {
    for (const bool editedBefore : {false, true}) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::string(c.name) +
                         (editedBefore ? ", after one autosave" : ", before any write"));
            test::WriteBytes(srt, kOpened);
            // Copies from the previous run must go first. Otherwise an old .bak would satisfy the
            // check below, and an old .other.srt would push the next copy to a numbered name.
            fs::remove(srt + ".bak");
            fs::remove(base + ".other.srt");
            request.Reload = false;
            ASSERT_TRUE(Load().ok);
            dialogs.choices.clear();
            if (editedBefore) {
                EditTo(50);
                ASSERT_TRUE(writer.SubtitleSave());
            }
            // After an autosave the file holds Ours(50), so the changes that keep the text leave
            // those bytes and not kOpened.
            const std::string theirs = ChangeFile(srt, c.change);
            EditTo(60);
            dialogs.choice = 1;  // 保留本程序的版本
            ASSERT_TRUE(writer.SubtitleSave());
            EXPECT_EQ(test::ReadBytes(srt), Ours(60));
            // The backup holds the file as opened, even where the disk held Ours(50) or the other
            // program's version just before this write.
            EXPECT_EQ(test::ReadBytes(srt + ".bak"), kOpened);
            if (!c.changesText) {
                // A new time or a new inode with the same bytes is no other version, so there is
                // no question and no copy.
                EXPECT_TRUE(dialogs.choices.empty());
                EXPECT_FALSE(fs::exists(base + ".other.srt"));
                continue;
            }
            ASSERT_EQ(dialogs.choices.size(), 1u);
            EXPECT_NE(dialogs.choices[0].find(base + ".other.srt"), std::string::npos) << dialogs.choices[0];
            EXPECT_NE(dialogs.choices[0].find(base + ".mine.srt"), std::string::npos);
            EXPECT_EQ(test::ReadBytes(base + ".other.srt"), theirs);
            // Settled: the next write goes ahead without a question.
            EditTo(70);
            ASSERT_TRUE(writer.SubtitleSave());
            EXPECT_EQ(dialogs.choices.size(), 1u);
        }
    }
    // Keeping our version never calls the reload callback.
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(OtherProgram, LoadingTheOtherVersionKeepsMineBesideAndWritesNothingOverIt) {
    for (const bool editedBefore : {false, true}) {
        SCOPED_TRACE(editedBefore ? "after one autosave" : "before any write");
        for (const char* name : {".mine.srt", ".srt.bak"})
            fs::remove(base + name);
        test::WriteBytes(srt, kOpened);
        request.Reload = false;
        ASSERT_TRUE(Load().ok);
        if (editedBefore) {
            EditTo(50);
            ASSERT_TRUE(writer.SubtitleSave());
        }
        ChangeFile(srt, Change::kByRename);
        EditTo(60);
        dialogs.choice = 0;  // 载入另一个版本
        // False here means that the subtitle file was not written. Our edit went to .mine.srt, and
        // the callback then replaced the document.
        EXPECT_FALSE(writer.SubtitleSave());
        EXPECT_EQ(test::ReadBytes(srt), kTheirs);
        EXPECT_EQ(test::ReadBytes(base + ".mine.srt"), Ours(60));
        EXPECT_EQ(doc.Subs[0].Dialogue.View(), "theirs");
        EXPECT_FALSE(doc.SubsDirty);
        // The next edit of the other version writes it, and the backup is still the file as opened.
        EditTo(80);
        ASSERT_TRUE(writer.SubtitleSave());
        EXPECT_EQ(test::ReadBytes(srt), "1\r\n00:00:00,800 --> 00:00:02,000\r\ntheirs\r\n\r\n");
        // In the first pass no write of ours came before the reload, so the reload has to keep the
        // bytes of the first opening for this backup.
        EXPECT_EQ(test::ReadBytes(srt + ".bak"), kOpened);
    }
    // One reload for each of the two passes.
    EXPECT_EQ(reloads, 2);
}

TEST_F(OtherProgram, AWriteWithoutAnEditStillLeavesTheOtherVersionAlone) {
    // Leaving the file writes it once more even when nothing was edited.
    ChangeFile(srt, Change::kInPlace);
    // Marked dirty without EditTo, so the document still equals the opened file and .mine.srt must
    // hold exactly kOpened.
    doc.SubsDirty = true;
    dialogs.choice = 0;
    EXPECT_FALSE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(srt), kTheirs);
    EXPECT_EQ(test::ReadBytes(base + ".mine.srt"), kOpened);
    // The backup is made with the first write over the subtitle file, and none took place.
    EXPECT_FALSE(fs::exists(srt + ".bak"));
}

TEST_F(OtherProgram, AFileRemovedMeanwhileIsWrittenAgainAndItsBackupKept) {
    fs::remove(srt);
    EditTo(60);
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_TRUE(dialogs.choices.empty());
    EXPECT_EQ(test::ReadBytes(srt), Ours(60));
    // Nothing is left on the disk to copy, so the backup can only come from the bytes read at
    // open.
    EXPECT_EQ(test::ReadBytes(srt + ".bak"), kOpened);
}

TEST_F(OtherProgram, KeptVersionsNeverReplaceEarlierOnes) {
    test::WriteBytes(base + ".other.srt", "earlier");
    test::WriteBytes(base + ".other-2.srt", "earlier 2");
    ChangeFile(srt, Change::kByRename);
    EditTo(60);
    dialogs.choice = 1;
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(base + ".other.srt"), "earlier");
    // The plain name and -2 are taken, so the copy gets the next free number, 3.
    EXPECT_EQ(test::ReadBytes(base + ".other-3.srt"), kTheirs);
}

TEST_F(OtherProgram, WithoutAUserToAskNothingIsWrittenAndTheCallerIsTold) {
    writer.SetAskAboutOtherVersion(false);
    ChangeFile(srt, Change::kInPlace);
    EditTo(60);
    EXPECT_FALSE(writer.SubtitleSave());
    // The return value alone does not tell a failure from another version found; this query does.
    EXPECT_TRUE(writer.OtherVersionFound());
    EXPECT_TRUE(dialogs.choices.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(test::ReadBytes(srt), kTheirs);
    // Only the subtitle file is in the folder: no .bak, .mine.srt or .other.srt was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(OtherProgram, TheBackupAndTheStrayTextCopyHoldTheBytesReadAtOpen) {
    const std::string stray = "stray words\r\n" + kOpened;
    test::WriteBytes(srt, stray);
    request.Reload = false;
    ASSERT_TRUE(Load().ok);
    // Text before the first entry belongs to no subtitle, so a copy of the opened file is still
    // owed at the first save.
    ASSERT_TRUE(doc.OrigPending);
    // Another program writes the same file again before the first save (same bytes: no question).
    test::WriteBytes(srt + ".new", stray);
    fs::rename(srt + ".new", srt);
    EditTo(60);
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(srt + ".bak"), stray);
    EXPECT_EQ(test::ReadBytes(srt + ".orig"), stray);
    // With another version on the disk the copies still hold what was opened.
    fs::remove(srt + ".bak");
    fs::remove(srt + ".orig");
    test::WriteBytes(srt, stray);
    ASSERT_TRUE(Load().ok);
    ChangeFile(srt, Change::kByRename);
    EditTo(70);
    dialogs.choice = 1;
    ASSERT_TRUE(writer.SubtitleSave());
    EXPECT_EQ(test::ReadBytes(srt + ".bak"), stray);
    EXPECT_EQ(test::ReadBytes(srt + ".orig"), stray);
    // Three different copies result from one save: the opened bytes in .bak and .orig, the other
    // program's bytes here.
    EXPECT_EQ(test::ReadBytes(base + ".other.srt"), kTheirs);
}

TEST_F(OtherProgram, AReadOnlyDocumentIsNeverWritten) {
    doc.ReadOnly = true;
    EditTo(60);
    // The timer passes over a read-only document without a box, while the explicit save below
    // shows one. The edit stays pending either way.
    writer.Timer4SaveFileTimer();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(writer.SubtitleSave());
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(test::ReadBytes(srt), kOpened);
    EXPECT_TRUE(doc.SubsDirty);
}

// Working files of the subtitle file and of its copies that a killed writer left are removed when the
// file is opened; one that a live writer holds stays.
TEST_F(OtherProgram, LeftoverWorkFilesGoWhenTheFileIsOpened) {
    // Work files are named after their target, then a dot, six characters and .tmp. The subtitle
    // file, its .bak and its .orig each have one here.
    const std::string left[] = {srt + ".a1B2c3.tmp", srt + ".bak.Zz9Yy8.tmp", srt + ".orig.q1w2e3.tmp"};
    for (const std::string& f : left) {
        test::WriteBytes(f, "half");
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    }
    const std::string held = srt + ".HeLd00.tmp";
    test::WriteBytes(held, "being written");
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // As old as the leftovers above, so the lock is what sets this file apart. The descriptor
    // stays open until the checks are done, because closing it would release the lock.
    fs::last_write_time(held, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    // The same name pattern on a .txt, which is not a target of the writer, must not match.
    const std::string unrelated = base + ".txt.a1B2c3.tmp";
    test::WriteBytes(unrelated, "not ours");
    request.Reload = false;
    ASSERT_TRUE(Load().ok);
    for (const std::string& f : left)
        EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(unrelated));
    ::close(fd);
}

}  // namespace
}  // namespace tle
