// Linked into every test program: the user's state folder ($XDG_STATE_HOME, where the wizard
// keeps its backups) is a new folder under the system's temporary folder, set before main()
// runs, so that neither the program nor a program it starts ever keeps anything in the real
// one, also when the test program is run by hand. The folder is removed when the program ends.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class TestStateHome {
public:
    TestStateHome() : owner_(::getpid()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "n640-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            ::setenv("XDG_STATE_HOME", pattern.c_str(), 1);
        } else {
            ::setenv("XDG_STATE_HOME", "/nonexistent/n640-test-state", 1);
        }
    }
    ~TestStateHome() {
        if (!folder_.empty() && ::getpid() == owner_) {  // not in a forked child
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    TestStateHome(const TestStateHome&) = delete;
    TestStateHome& operator=(const TestStateHome&) = delete;

private:
    pid_t owner_;
    std::filesystem::path folder_;
};

const TestStateHome kTestStateHome;

}  // namespace
