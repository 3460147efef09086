// Holding the end of the process: each case runs in a child process of its own (the handlers
// are process-wide), which notes each step it reaches on a pipe; the parent reads the notes
// and how the child ended.

#include "platform/termination.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace n640 {
namespace {

struct Ending {
    std::string notes;  // one letter per step reached
    int signal = 0;     // the signal that ended the child, 0 when it exited
    int status = -1;    // its exit status when it exited
};

// Runs `steps` in a child; `note(c)` writes one letter to the parent.
Ending RunChild(const std::function<void(const std::function<void(char)>& note)>& steps) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const int out = pipeEnds[1];
        steps([out](char c) { (void)!write(out, &c, 1); });
        _exit(0);
    }
    close(pipeEnds[1]);
    Ending ending;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1) {
        ending.notes += c;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        ending.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        ending.status = WEXITSTATUS(status);
    }
    return ending;
}

TEST(TerminationTest, SignalWhileNothingIsHeldEndsAtOnce) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const Ending ending = RunChild([signal](const auto& note) {
            DeferTerminationSignals();
            note('a');
            raise(signal);
            note('b');
        });
        EXPECT_EQ(ending.notes, "a");
        EXPECT_EQ(ending.signal, signal);
    }
}

TEST(TerminationTest, SignalDuringAHoldWaitsForItsEnd) {
    const Ending ending = RunChild([](const auto& note) {
        DeferTerminationSignals();
        {
            const TerminationHold outer;
            {
                const TerminationHold inner;
                raise(SIGTERM);
                note('a');  // the work goes on
            }
            note('b');  // still held by the outer hold
        }
        note('c');
    });
    EXPECT_EQ(ending.notes, "ab");
    EXPECT_EQ(ending.signal, SIGTERM);
}

TEST(TerminationTest, HeldSignalEndsBeforeTheUserWouldBeAsked) {
    const Ending ending = RunChild([](const auto& note) {
        DeferTerminationSignals();
        const TerminationHold hold;
        EndIfTerminationHeld();  // nothing held yet: goes on
        raise(SIGHUP);
        note('a');
        EndIfTerminationHeld();
        note('b');
    });
    EXPECT_EQ(ending.notes, "a");
    EXPECT_EQ(ending.signal, SIGHUP);
}

TEST(TerminationTest, HoldWithoutASignalChangesNothing) {
    const Ending ending = RunChild([](const auto& note) {
        DeferTerminationSignals();
        { const TerminationHold hold; }
        note('a');
    });
    EXPECT_EQ(ending.notes, "a");
    EXPECT_EQ(ending.status, 0);
}

}  // namespace
}  // namespace n640
