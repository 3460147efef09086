/*
 * Checks which byte strings count as a storable record, and how RecordStore keeps one in memory
 * and in a state file. The constructor creates the file from an initial record or reads the one
 * already there, Put replaces it, and Get returns the record in memory. The file tests each work
 * in their own temporary folder and compare whole files with the builders' records, after failures
 * as well as successes, so that memory and disk are seen to agree.
 */
#include "sim/record_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sim/demo_record.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/free_port.h"

namespace n640 {
namespace {

using testing::Bytes;

// A path that cannot be opened gives an empty result, the same as an empty file, so comparing with
// a non-empty record also catches a missing file.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Opening truncates, so shorter bytes leave no tail of earlier content. The stream is a temporary:
// it is flushed and closed at the end of the statement, before the caller goes on.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The 8-byte header alone, stated length 8, is the smallest valid record.
Bytes HeaderOnlyRecord(std::uint8_t minor = 7) {
    // Bytes 4 and 5 state the length, high byte first. Byte 6 is the checksum, filled in below:
    // with minor 7 the other bytes sum to 272, which is 16 modulo 256, so it becomes 240.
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
    // The cases sit on the limits: minor versions 0 and 7 pass and 8 fails, one byte too few or
    // too many fails, and seven bytes is one short of a header.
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

TEST(RecordStoreTest, ReplacesTheWholeStateFileAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    RecordStore store(file, BuildFactoryRecord());
    std::string error;
    ASSERT_EQ(store.Put(BuildDemoRecord(), error), RecordStore::Result::kStored) << error;
    EXPECT_EQ(ReadFile(file), BuildDemoRecord());
    // The folder was empty before the store was made, so any other name found here is something
    // the store left behind.
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::filesystem::path>{"state.rec"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries; 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the record holds account passwords";
}

TEST(RecordStoreTest, LinksPlantedBesideTheStateFileAreNeverWrittenThrough) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    const auto victim = dir.Path() / "victim";
    WriteFile(victim, Bytes{7});
    // Occupies a name that a temporary file for state.rec could have. A write that followed this
    // link would replace the victim's single byte 7 with the record.
    std::filesystem::create_symlink(victim, dir.Path() / "state.rec.tmp");
    RecordStore store(file, BuildFactoryRecord());
    std::string error;
    EXPECT_EQ(store.Put(BuildDemoRecord(), error), RecordStore::Result::kStored) << error;
    EXPECT_EQ(ReadFile(file), BuildDemoRecord());
    EXPECT_EQ(ReadFile(victim), (Bytes{7}));
}

// A FIFO (or a device) given as the state file is refused at once: opening it for reading
// would wait for a writer for ever.
TEST(RecordStoreTest, AStateFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    testing::TempDir dir;
    const auto fifo = dir.Path() / "state.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* says;
    };
    const Case cases[] = {
        {"FIFO", fifo, "is a FIFO, not a regular file"},
        {"device", "/dev/zero", "is a character device, not a regular file"},
        {"folder", dir.Path(), "is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RecordStore store(c.path, BuildFactoryRecord());
            // Reached only when the constructor did not throw. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "state file " + c.path.string() + ": " + c.says);
        }
    }
}

TEST(RecordStoreTest, CreatesAMissingStateFileAndReadsAnExistingOne) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    {
        // The inner scope destroys this store before the file is opened again, so the second store
        // can get the demo record only from disk.
        RecordStore store(file, BuildFactoryRecord());
        EXPECT_EQ(ReadFile(file), BuildFactoryRecord());
        std::string error;
        EXPECT_EQ(store.Put(BuildDemoRecord(), error), RecordStore::Result::kStored) << error;
        EXPECT_EQ(ReadFile(file), BuildDemoRecord());
    }
    // The factory record is offered again, yet Get must return the demo record: an existing file
    // wins over the initial record.
    RecordStore reopened(file, BuildFactoryRecord());
    EXPECT_EQ(reopened.Get(), BuildDemoRecord());
}

TEST(RecordStoreTest, RefusedOrUnwritableRecordsLeaveMemoryAndFileAlone) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    RecordStore store(file, BuildFactoryRecord());
    std::string error;
    Bytes broken = BuildDemoRecord();
    // Inverting a byte b changes the sum by 255 - 2b, which is odd and so never a multiple of 256:
    // the checksum fails whatever the byte was.
    broken[20] ^= 0xFF;
    EXPECT_EQ(store.Put(broken, error), RecordStore::Result::kRefused);
    // The folder of the state file can no longer take a new file
    const auto moved = dir.Path() / "moved.rec";
    std::filesystem::rename(file, moved);
    // A folder under the state file's own name makes the next Put fail, while the real file waits
    // unchanged as moved.rec.
    std::filesystem::create_directory(file);
    EXPECT_EQ(store.Put(BuildDemoRecord(), error), RecordStore::Result::kWriteFailed);
    EXPECT_NE(error.find("state.rec: is a folder"), std::string::npos) << error;
    EXPECT_EQ(store.Get(), BuildFactoryRecord());
    // Removes only an empty folder and throws otherwise, so this step also shows that the failed
    // Put left nothing inside.
    std::filesystem::remove(file);
    std::filesystem::rename(moved, file);
    EXPECT_EQ(ReadFile(file), BuildFactoryRecord());
}

TEST(RecordStoreTest, AStateFileWithoutAValidRecordIsRefusedUntouched) {
    testing::TempDir dir;
    const auto file = dir.Path() / "state.rec";
    Bytes cut = BuildDemoRecord();
    // The header still states the full length, which half the bytes cannot satisfy.
    cut.resize(cut.size() / 2);
    for (const Bytes& content : {Bytes{}, cut, Bytes(kMaxRecordSize + 1, 0)}) {
        SCOPED_TRACE(content.size());
        WriteFile(file, content);
        // The initial record is valid, so the exception can only come from the file. Its content
        // must survive, not be replaced by the factory record.
        EXPECT_THROW(RecordStore(file, BuildFactoryRecord()), std::runtime_error);
        EXPECT_EQ(ReadFile(file), content);
    }
    EXPECT_THROW(RecordStore(dir.Path(), BuildFactoryRecord()), std::runtime_error)
        << "a folder is no state file";
}

TEST(RecordStoreTest, InMemoryStoreNeedsAValidInitialRecord) {
    // Three bytes cannot hold the header. A bad argument gives invalid_argument, while a bad state
    // file gives runtime_error.
    EXPECT_THROW(RecordStore(Bytes{1, 2, 3}), std::invalid_argument);
    RecordStore store(BuildDemoRecord());
    EXPECT_EQ(store.Get(), BuildDemoRecord());
}

}  // namespace
}  // namespace n640
