#include "sim/record_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sim/atomic_file.h"
#include "sim/demo_record.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/free_port.h"

namespace n640 {
namespace {

using testing::Bytes;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The 8-byte header alone, stated length 8, is the smallest valid record.
Bytes HeaderOnlyRecord(std::uint8_t minor = 7) {
    Bytes record = {0x93, 0x6C, 0x02, minor, 0x00, 0x08, 0x00, 0x00};
    testing::FixChecksum(record);
    return record;
}

TEST(StorableRecordTest, KeepsOnlyValidRecordsOfExactlyTheirStatedLength) {
    const Bytes demo = BuildDemoRecord();
    Bytes longer = demo;
    longer.push_back(0);
    Bytes oversize(kMaxRecordSize + 1, 0);
    struct Case {
        const char* name;
        Bytes record;
        bool storable;
    };
    const std::vector<Case> cases = {
        {"demo record", demo, true},
        {"factory record", BuildFactoryRecord(), true},
        {"header only", HeaderOnlyRecord(), true},
        {"header only, version 2.0", HeaderOnlyRecord(0), true},
        {"header only, version 2.8", HeaderOnlyRecord(8), false},
        {"stated length beyond the bytes", Bytes(demo.begin(), demo.end() - 1), false},
        {"a byte beyond the stated length", longer, false},
        {"seven bytes", Bytes(demo.begin(), demo.begin() + 7), false},
        {"empty", {}, false},
        {"over the record buffer", oversize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStorableRecord(c.record), c.storable);
    }
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, Bytes{1, 2, 3, 4}, error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file, Bytes{9, 8}, error)) << error;
    EXPECT_EQ(ReadFile(file), (Bytes{9, 8}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "state.rec.tmp"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the record holds account passwords";
}

TEST(AtomicFileTest, FailureLeavesTheOldContent) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    WriteFile(file, Bytes{1, 2, 3});
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const auto victim = dir.Path() / "victim";
    const std::vector<Case> cases = {
        {"the temporary name is a folder",
         [&] { std::filesystem::create_directory(dir.Path() / "state.rec.tmp"); }},
        {"the temporary name is a symbolic link",
         [&] {
             std::filesystem::remove_all(dir.Path() / "state.rec.tmp");
             WriteFile(victim, Bytes{7});
             std::filesystem::create_symlink(victim, dir.Path() / "state.rec.tmp");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(file, Bytes{4, 5, 6}, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadFile(file), (Bytes{1, 2, 3}));
    }
    EXPECT_EQ(ReadFile(victim), (Bytes{7})) << "a link is never written through";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir.Path() / "no-such-folder" / "state.rec", Bytes{1}, error));
}

TEST(AtomicFileTest, ReadSmallFileTellsMissingFromTooLong) {
    testing::TempDir dir;
    bool missing = false;
    std::string error;
    EXPECT_FALSE(ReadSmallFile(dir.Path() / "none", 10, missing, error));
    EXPECT_TRUE(missing);
    WriteFile(dir.Path() / "eleven", Bytes(11, 0));
    EXPECT_FALSE(ReadSmallFile(dir.Path() / "eleven", 10, missing, error));
    EXPECT_FALSE(missing);
    const auto ten = ReadSmallFile(dir.Path() / "eleven", 11, missing, error);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->size(), 11u);
}

TEST(RecordStoreTest, CreatesAMissingStateFileAndReadsAnExistingOne) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    {
        RecordStore store(file, BuildFactoryRecord());
        EXPECT_EQ(ReadFile(file), BuildFactoryRecord());
        std::string error;
        EXPECT_EQ(store.Put(BuildDemoRecord(), error), RecordStore::Result::kStored) << error;
        EXPECT_EQ(ReadFile(file), BuildDemoRecord());
    }
    RecordStore reopened(file, BuildFactoryRecord());
    EXPECT_EQ(reopened.Get(), BuildDemoRecord());
}

TEST(RecordStoreTest, RefusedOrUnwritableRecordsLeaveMemoryAndFileAlone) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    RecordStore store(file, BuildFactoryRecord());
    std::string error;
    Bytes broken = BuildDemoRecord();
    broken[20] ^= 0xFF;
    EXPECT_EQ(store.Put(broken, error), RecordStore::Result::kRefused);
    std::filesystem::create_directory(dir.Path() / "state.rec.tmp");
    EXPECT_EQ(store.Put(BuildDemoRecord(), error), RecordStore::Result::kWriteFailed);
    EXPECT_NE(error.find("state.rec.tmp"), std::string::npos) << error;
    EXPECT_EQ(store.Get(), BuildFactoryRecord());
    EXPECT_EQ(ReadFile(file), BuildFactoryRecord());
}

TEST(RecordStoreTest, AStateFileWithoutAValidRecordIsRefusedUntouched) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    Bytes cut = BuildDemoRecord();
    cut.resize(cut.size() / 2);
    for (const Bytes& content : {Bytes{}, cut, Bytes(kMaxRecordSize + 1, 0)}) {
        SCOPED_TRACE(content.size());
        WriteFile(file, content);
        EXPECT_THROW(RecordStore(file, BuildFactoryRecord()), std::runtime_error);
        EXPECT_EQ(ReadFile(file), content);
    }
    EXPECT_THROW(RecordStore(dir.Path(), BuildFactoryRecord()), std::runtime_error)
        << "a folder is no state file";
}

TEST(RecordStoreTest, InMemoryStoreNeedsAValidInitialRecord) {
    EXPECT_THROW(RecordStore(Bytes{1, 2, 3}), std::invalid_argument);
    RecordStore store(BuildDemoRecord());
    EXPECT_EQ(store.Get(), BuildDemoRecord());
}

}  // namespace
}  // namespace n640
