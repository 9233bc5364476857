#include "files/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/read_only.h"
#include "support/test_paths.h"

namespace tle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class AtomicFile : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string target = dir.File("film.ass");
};

TEST_F(AtomicFile, ReplacesTheTargetKeepingItsModeAndLeavingNothingBeside) {
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    // Names earlier versions used for their work files: neither used nor touched.
    WriteBytes(dir.File("film.tmp"), "someone's file");
    fs::create_directory(dir.File("film.ass.tmp"));
    EXPECT_EQ(ReplaceFileAtomically(target, "new"), std::nullopt);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ReadBytes(dir.File("film.tmp")), "someone's file");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"film.ass", "film.tmp", "film.ass.tmp"}));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    EXPECT_EQ(ReplaceFileAtomically(dir.File("new.srt"), "x"), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.File("new.srt")), "x");
}

TEST_F(AtomicFile, KeepsTheOwnerWhereAllowed) {
    // Only root may give a file to another user; anyone else checks that its own ownership stays.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    WriteBytes(target, "old");
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    EXPECT_EQ(ReplaceFileAtomically(target, "new"), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
}

// Every refused write leaves the target and the folder exactly as they were.
TEST_F(AtomicFile, RefusedWritesLeaveEverythingAsItWas) {
    WriteBytes(target, "keep");
    WriteBytes(dir.File("ro.srt"), "keep");
    ::chmod(dir.File("ro.srt").c_str(), 0444);
    fs::create_directory(dir.File("folder.ass"));
    WriteBytes(dir.File("plain"), "a file, not a folder");
    fs::create_symlink("/dev/null", dir.File("device.srt"));
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"read-only file", dir.File("ro.srt"), "Permission denied"},
        {"a folder", dir.File("folder.ass"), "是一个文件夹"},
        {"a link to a device", dir.File("device.srt"), "是一个符号链接，指向字符设备 /dev/null"},
        {"a file as the folder", dir.File("plain/film.ass"), "Not a directory"},
    };
    const auto before = Listing(dir.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceFileAtomically(c.path, "new"), std::string(c.reason)) << c.name;
        EXPECT_EQ(Listing(dir.Path()), before) << c.name;
    }
    EXPECT_EQ(ReadBytes(dir.File("ro.srt")), "keep");

    test::Unchangeable frozen(dir.Path());
    ASSERT_TRUE(frozen.Held()) << frozen.How();
    EXPECT_TRUE(ReplaceFileAtomically(target, "new").has_value());
    bool existed = false;
    EXPECT_TRUE(CreateFileAtomically(dir.File("other.ass"), "new", existed).has_value());
    EXPECT_EQ(ReadBytes(target), "keep");
    EXPECT_EQ(Listing(dir.Path()), before);
}

TEST_F(AtomicFile, WritingThroughALinkKeepsTheLink) {
    fs::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/film.srt"), "old");
    fs::create_symlink("real/film.srt", dir.File("film.srt"));
    EXPECT_EQ(ReplaceFileAtomically(dir.File("film.srt"), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir.File("film.srt")));
    EXPECT_EQ(ReadBytes(dir.File("real/film.srt")), "new");
}

// The longest names the system allows still save: the work file's name is cut to fit.
TEST_F(AtomicFile, LongNamesSaveAndSideFilesAreCutToFit) {
    const std::string longest = dir.File(std::string(251, 'a') + ".srt");
    EXPECT_EQ(ReplaceFileAtomically(longest, "x"), std::nullopt);
    EXPECT_EQ(ReadBytes(longest), "x");
    const std::string bak = SideFileName(longest, ".bak");
    EXPECT_EQ(fs::path(bak).filename().string(), std::string(251, 'a') + ".bak");
    EXPECT_EQ(ReplaceFileAtomically(bak, "y"), std::nullopt);
    // Cut at a character boundary: 84 three-byte characters and ".srt" are 256 bytes.
    std::string wide;
    for (int i = 0; i < 84; ++i)
        wide += "字";
    EXPECT_EQ(fs::path(SideFileName(dir.File(wide), ".srt")).filename().string(),
              wide.substr(0, 249) + ".srt");
}

TEST_F(AtomicFile, ANewFileNeverReplacesOne) {
    bool existed = true;
    EXPECT_EQ(CreateFileAtomically(target, "first", existed), std::nullopt);
    EXPECT_FALSE(existed);
    EXPECT_EQ(CreateFileAtomically(target, "second", existed), std::nullopt);
    EXPECT_TRUE(existed);
    EXPECT_EQ(ReadBytes(target), "first");
    EXPECT_EQ(CopyToNewFile(target, dir.File("copy.ass"), existed), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.File("copy.ass")), "first");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"film.ass", "copy.ass"}));
}

// Writers that each read the file, add one and write it back lose no step when they hold the lock,
// whether the file exists when they begin or not.
TEST_F(AtomicFile, TheLockSerialisesReadModifyWriteAcrossReplacements) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 40;
    const auto step = [&] {
        for (int i = 0; i < kSteps; ++i) {
            FileWriteLock lock;
            ASSERT_EQ(LockForWriting(target, lock), std::nullopt);
            ASSERT_TRUE(lock.Held());
            const int n = fs::exists(target) ? std::stoi(ReadBytes(target)) : 0;
            ASSERT_EQ(ReplaceFileAtomically(target, std::to_string(n + 1)), std::nullopt);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(step);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ReadBytes(target), std::to_string(kThreads * kSteps));
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"film.ass"});
}

// A writer stuck holding the file (or its folder, while the file does not exist) makes the next one
// give up with a true report after its patience, not wait for ever.
TEST_F(AtomicFile, AStuckWriterIsReportedNotWaitedForEver) {
    for (const bool exists : {false, true}) {
        if (exists) WriteBytes(target, "x");
        FileWriteLock stuck;
        ASSERT_EQ(LockForWriting(target, stuck), std::nullopt);
        FileWriteLock next;
        EXPECT_EQ(LockForWriting(target, next, std::chrono::milliseconds(50)), "另一个程序正在写入这个文件");
        EXPECT_FALSE(next.Held());
        stuck = FileWriteLock{};
        EXPECT_EQ(LockForWriting(target, next, std::chrono::milliseconds(50)), std::nullopt);
        EXPECT_TRUE(next.Held());
    }
}

TEST_F(AtomicFile, ReadsWholeFilesAndSaysWhatOtherPathsAre) {
    WriteBytes(target, "abc");
    std::string error;
    EXPECT_EQ(ReadFileBytes(target, 3, error), "abc");
    EXPECT_EQ(ReadFileBytes(target, 2, error), std::nullopt);
    EXPECT_EQ(error, "文件太大，不像是字幕或文本文件");
    ASSERT_EQ(::mkfifo(dir.File("pipe.srt").c_str(), 0644), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("pipe.srt"), 100, error), std::nullopt);  // never waits for a writer
    EXPECT_EQ(error, "是一个管道");
    EXPECT_EQ(NotARegularFile(dir.File("pipe.srt")), "是一个管道");
    EXPECT_EQ(NotARegularFile(dir.Path().string()), "是一个文件夹");
    EXPECT_EQ(NotARegularFile(target), std::nullopt);
    EXPECT_EQ(NotARegularFile(dir.File("missing")), std::nullopt);
}

// The companion files of an analysis: each staged beside its name, put in place only later.
TEST_F(AtomicFile, AStagedFileAppearsWholeOnlyWhenCommitted) {
    const std::string ws = dir.File("film.ws");
    WriteBytes(ws, "old summary");
    {
        StagedFile staged;
        ASSERT_FALSE(staged.Write(ws, "new summary"));
        EXPECT_EQ(ReadBytes(ws), "old summary") << "nothing changes before the commit";
        EXPECT_EQ(Listing(dir.Path()).size(), 2u) << "a working file of its own";
        ASSERT_FALSE(staged.Commit());
        EXPECT_EQ(ReadBytes(ws), "new summary");
    }
    {
        StagedFile dropped;
        ASSERT_FALSE(dropped.Write(ws, "never"));
    }
    EXPECT_EQ(ReadBytes(ws), "new summary");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"film.ws"}))
        << "an uncommitted stage leaves nothing";
    // A regular file used as the folder: refused at once, nothing left.
    WriteBytes(dir.File("file"), "x");
    StagedFile refused;
    EXPECT_TRUE(refused.Write(dir.File("file/film.ai"), "bytes"));
    EXPECT_TRUE(refused.Commit());
}

// Two analyses of one film at once each stage their own files and commit them in turn: whatever the
// interleaving, each file is one writer's whole content and no working file is left.
TEST_F(AtomicFile, TwoWritersStagingOneFilmsFilesLeaveWholeFiles) {
    const std::string ws = dir.File("film.ws");
    const std::string ai = dir.File("film.ai");
    const auto analysis = [&](char mark, size_t size, int& failures) {
        StagedFile summary;
        StagedFile magnets;
        failures += summary.Write(ws, std::string(size, mark)).has_value();
        failures += magnets.Write(ai, std::string(size / 2, mark)).has_value();
        std::this_thread::yield();
        failures += summary.Commit().has_value();
        failures += magnets.Commit().has_value();
    };
    for (int round = 0; round < 40; ++round) {
        int failuresA = 0, failuresB = 0;
        std::thread a(analysis, 'a', 300000, std::ref(failuresA));
        std::thread b(analysis, 'b', 200000, std::ref(failuresB));
        a.join();
        b.join();
        ASSERT_EQ(failuresA + failuresB, 0) << round;
        const std::string summary = ReadBytes(ws);
        const std::string magnets = ReadBytes(ai);
        ASSERT_TRUE(summary == std::string(300000, 'a') || summary == std::string(200000, 'b')) << round;
        ASSERT_TRUE(magnets == std::string(150000, 'a') || magnets == std::string(100000, 'b')) << round;
        ASSERT_EQ(Listing(dir.Path()), (std::set<std::string>{"film.ai", "film.ws"})) << round;
    }
}

TEST_F(AtomicFile, OnlyWorkingFilesOfWritersThatAreGoneAreRemoved) {
    const std::string ws = dir.File("film.ws");
    StagedFile live;
    ASSERT_FALSE(live.Write(ws, "being written"));
    WriteBytes(dir.File("film.ws.Ab3dE9.tmp"), "left by a writer that was killed");
    std::filesystem::last_write_time(dir.File("film.ws.Ab3dE9.tmp"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    WriteBytes(dir.File("film.ws.Fr35h0.tmp"), "made a moment ago: its writer may not hold it yet");
    // Not working files of film.ws: kept.
    for (const char* name :
         {"film.ws.bak", "film.ws.Ab3dE9x.tmp", "film.ws.Ab3d-9.tmp", "film.ai.Ab3dE9.tmp"})
        WriteBytes(dir.File(name), "someone's");
    RemoveStaleWorkFiles({ws});
    const std::set<std::string> left = Listing(dir.Path());
    EXPECT_EQ(left.count("film.ws.Ab3dE9.tmp"), 0u);
    EXPECT_EQ(left.size(), 6u) << "the live working file, the fresh one and the four others stay";
    ASSERT_FALSE(live.Commit());
    EXPECT_EQ(ReadBytes(ws), "being written");
}

}  // namespace
}  // namespace tle
