#pragma once
// Whole files that may hold secrets (a settings record carries every password in the clear):
// written privately and atomically, read only when they are regular files.
//
// Writing: WritePrivateFile() creates a temporary in the same folder under an unpredictable
// name ("<name>.<16 random hex digits>.tmp"), with O_CREAT|O_EXCL|O_NOFOLLOW, so it never
// opens an existing file or follows a symbolic link planted there; writes every byte (short
// writes and EINTR retried, every error checked), sets its mode, flushes it to disk, renames it
// over the file and flushes the folder. At every moment the file holds either its old or its new
// content in full; on failure the temporary is removed and the file is left as it was (only a
// failed flush of the folder, the very last step, is reported after the file was replaced).
//   - Mode: 0600 for a new file; an existing file keeps its mode bits within 0600 (a stricter
//     0400 stays 0400, a 0644 becomes 0600). Other bits (group, others, set-id) are dropped.
//   - A symbolic link at the file's own path is replaced by the new file, never followed.
//   - An existing folder, FIFO, socket or device at the path is refused, and nothing is written.
//
// Reading: ReadRegularFile() opens with O_NONBLOCK (a FIFO never blocks the open) and reads only
// a regular file: a FIFO, device, socket or folder is refused with a clear reason, before any
// byte is read. Symbolic links are followed unless the caller refuses them.
//
// Errors are one line naming the path, for example
//   "/tmp/r.bin: cannot write: No space left on device".
// Threads: the functions keep no state; two writers of the same file at once each leave a
// whole file (the later rename wins) but callers who care serialise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace n640 {

// Replaces `file` with `bytes` as described above. Returns true when the new content is in place
// and flushed; otherwise false with `error` set (the file unchanged).
bool WritePrivateFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      std::string& error);

enum class FileReadStatus {
    Ok,              // `bytes` holds the whole file
    Missing,         // nothing at the path (or a dangling symbolic link)
    NotRegularFile,  // a folder, FIFO, device or socket (or a link, when links are refused)
    TooLarge,        // longer than the caller's limit
    Failed,          // any other error (permissions, I/O)
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::vector<std::uint8_t> bytes;  // empty unless status is Ok
    std::string error;                // one line naming the path, empty when status is Ok

    bool Ok() const { return status == FileReadStatus::Ok; }
};

enum class LinkPolicy { Follow, Refuse };

// No bound on the size read (the file's own size bounds it).
inline constexpr std::size_t kNoFileSizeLimit = std::numeric_limits<std::size_t>::max();

// Reads the whole regular file `file` of at most `limit` bytes. Never blocks on a FIFO or a
// device and never reads more than `limit` + 1 bytes of a file that grows while it is read.
FileReadResult ReadRegularFile(const std::filesystem::path& file,
                               std::size_t limit = kNoFileSizeLimit,
                               LinkPolicy links = LinkPolicy::Follow);

}  // namespace n640
