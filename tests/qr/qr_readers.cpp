/*
 * Draws an encoded symbol as a grey image and passes it to real decoders, so tests can compare
 * what a reader sees with what was encoded. Both routes start from RenderSymbol: the ZXing route
 * hands over the pixels in memory, while the zbarimg route writes them to a temporary PGM file,
 * runs the program and collects its standard output through a pipe. Failures on either route come
 * back as an empty optional, and ZbarimgPath lets a caller tell beforehand whether the second
 * route exists.
 */
#include "tests/qr/qr_readers.h"

#include <ZXing/ReadBarcode.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "qr/qr_encoder.h"

extern char** environ;

namespace n640::testing {
namespace {

constexpr int kQuietZone = 4;

// write may accept fewer bytes than it is given, so the loop moves on by the count it returns
// until nothing is left.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Runs `argv` without a shell and returns its standard output, or nothing if it fails.
std::optional<std::string> RunForOutput(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn; the null pointer after
    // them marks the end of the list.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or the read loop would wait forever for an end of
    // file.
    close(out[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
    }
    close(out[0]);
    if (spawned != 0)
        return std::nullopt;
    // Waiting comes after the pipe is drained, because a child blocked on a full pipe would never
    // exit. A non-zero exit status discards whatever was printed.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

}  // namespace

QrImage RenderSymbol(const QrEncoder& encoder, int scale) {
    QrImage image;
    const int size = encoder.symbolSize;
    // The quiet zone counts on both sides: 21 modules at scale 3 give (21 + 8) * 3 = 87 pixels.
    image.side = (size + 2 * kQuietZone) * scale;
    image.pixels.assign(static_cast<size_t>(image.side) * image.side, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // modules is indexed column first, the pixels row first. The image starts out white,
            // so only dark modules are painted.
            if (!encoder.modules[x][y])
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                const int py = (y + kQuietZone) * scale + dy;
                for (int dx = 0; dx < scale; ++dx) {
                    image.pixels[static_cast<size_t>(py) * image.side + (x + kQuietZone) * scale +
                                 dx] = 0;
                }
            }
        }
    }
    return image;
}

std::optional<ZxingReading> ReadWithZxing(const QrEncoder& encoder) {
    const QrImage image = RenderSymbol(encoder, 3);
    const ZXing::ImageView view(image.pixels.data(), image.side, image.side,
                                ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    const ZXing::ByteArray& bytes = result.bytes();
    return ZxingReading{std::string(bytes.begin(), bytes.end()), result.ecLevel()};
}

std::optional<std::string> ZbarimgPath() {
#ifdef N640_ZBARIMG
    return std::string(N640_ZBARIMG);
#else
    return std::nullopt;
#endif
}

std::optional<std::string> ReadWithZbar(const QrEncoder& encoder) {
    const auto zbarimg = ZbarimgPath();
    if (!zbarimg)
        return std::nullopt;
    const QrImage image = RenderSymbol(encoder, 4);
    char path[] = "/tmp/n640-qr-XXXXXX.pgm";
    // The 4 is the length of ".pgm", which mkstemps keeps while it replaces the X characters in
    // path with the name it created.
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return std::nullopt;
    const std::string header =
        "P5\n" + std::to_string(image.side) + " " + std::to_string(image.side) + "\n255\n";
    const bool written = WriteAll(fd, header.data(), header.size()) &&
                         WriteAll(fd, image.pixels.data(), image.pixels.size());
    close(fd);
    std::optional<std::string> output;
    if (written)
        output = RunForOutput({*zbarimg, "--quiet", "--raw", path});
    // Reached whether or not the write and the program succeeded, so no temporary file stays
    // behind.
    unlink(path);
    // zbarimg ends each code it prints with a line feed.
    if (output && !output->empty() && output->back() == '\n')
        output->pop_back();
    return output;
}

}  // namespace n640::testing
