// Linked into every test program: the user's state folder ($XDG_STATE_HOME, where the wizard
// keeps its backups) and runtime folder ($XDG_RUNTIME_DIR, where the wizard takes its
// single-instance lock) are new folders under the system's temporary folder, set before main()
// runs. So neither the program nor a program it starts ever keeps anything in the real ones,
// also when the test program is run by hand, and a wizard a test starts never meets the lock of
// a wizard the user runs (nor of another test: CTest runs each test as a process of its own).
// The folders are removed when the program ends.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class TestUserFolder {
public:
    TestUserFolder(const char* variable, const char* prefix) : owner_(::getpid()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {  // mode 0700: private to the user
            folder_ = pattern;
            ::setenv(variable, pattern.c_str(), 1);
        } else {
            ::setenv(variable, ("/nonexistent/" + std::string(prefix)).c_str(), 1);
        }
    }
    ~TestUserFolder() {
        if (!folder_.empty() && ::getpid() == owner_) {  // not in a forked child
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    TestUserFolder(const TestUserFolder&) = delete;
    TestUserFolder& operator=(const TestUserFolder&) = delete;

private:
    pid_t owner_;
    std::filesystem::path folder_;
};

const TestUserFolder kTestStateHome("XDG_STATE_HOME", "n640-state");
const TestUserFolder kTestRuntimeDir("XDG_RUNTIME_DIR", "n640-runtime");

}  // namespace
