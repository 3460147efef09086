/*
 * Runs the search on a worker thread that the owning thread starts and joins. StartSearch copies
 * its arguments into plain members before the thread exists, so the worker reads them without a
 * lock. The worker nests passes, cycles and receive attempts, and a false return travels up
 * through these levels to end the search. Only atomics cross between the threads while it runs:
 * the stop request inwards, the answer and the running flag outwards.
 */
#include "discovery/reply.h"

#include <chrono>
#include <system_error>

namespace {

// With successful sends a full pass would need 20 x 5 x 100 ms = 10 seconds, so the time limit
// ends it first. When every send fails, a cycle is one 100 ms sleep and the cycle limit ends the
// pass after about 2 seconds.
constexpr int kCyclesPerPass = 20;
constexpr int kReceiveAttempts = 5;
constexpr int kDatagramsPerAttempt = 64;
constexpr std::int64_t kPassSeconds = 6;
constexpr n640::Clock::Duration kPollPause{100};

}  // namespace

CReply::CReply() : CReply(ReplyOptions{}) {}

CReply::CReply(const ReplyOptions& options) : options_(options) {
    // Failures are deliberately not reported: the search then simply finds nothing.
    if (socket_.Open(options_.localPort)) {
        socket_.SetBroadcast(true);
        localPort_ = socket_.LocalPort();
    }
}

CReply::~CReply() {
    StopSearch();
}

void CReply::StartSearch(std::uint32_t flags, std::uint16_t limit, std::int32_t count,
                         const IpPair* table) {
    if (running_.load(std::memory_order_acquire)) {
        return;
    }
    // Assigning to a std::thread that is still joinable terminates the program, so a worker that
    // ended by itself must be joined first.
    if (worker_.joinable()) {
        worker_.join();  // the previous worker has ended; only its thread object remains
    }
    probe_ = BuildProbe(flags);
    flags_ = flags;
    limit_ = limit;
    table_.clear();
    if (count > 0 && table != nullptr) {
        table_.assign(table, table + count);
    }
    stopRequest_.store(false);
    // Set before the thread is created: a worker that finished quickly could otherwise clear the
    // flag first and leave it stuck at true.
    running_.store(true, std::memory_order_release);
    try {
        worker_ = std::thread(&CReply::Worker, this);
    } catch (const std::system_error&) {
        running_.store(false, std::memory_order_release);  // no thread: no search
    }
}

void CReply::StopSearch() {
    // A worker that ended by itself is still joinable, so it is joined here too.
    if (!worker_.joinable()) {
        return;
    }
    stopRequest_.store(true);
    worker_.join();
    stopRequest_.store(false);
}

ReplyResult CReply::GetResult() const {
    ReplyResult result;
    // The address is loaded first, with acquire; this pairs with the release store in TakeAnswer
    // and makes the two relaxed loads below see that answer's values.
    result.address = foundAddress_.load(std::memory_order_acquire);
    result.kind = answerKind_.load(std::memory_order_relaxed);
    result.value = answerValue_.load(std::memory_order_relaxed);
    return result;
}

void CReply::Worker() {
    const std::size_t passes = PassCount(table_.size());
    for (std::size_t pass = 0; pass < passes; ++pass) {
        if (!RunPass(PassDestination(table_, pass, options_.noInterfaceDestination))) {
            break;
        }
    }
    running_.store(false, std::memory_order_release);
}

bool CReply::RunPass(std::uint32_t destination) {
    const std::int64_t start = WholeSeconds();
    for (int cycle = 0; cycle < kCyclesPerPass; ++cycle) {
        if (stopRequest_.load()) {
            return false;
        }
        // Both times are truncated to whole seconds: a pass begun at 10.9 counts from 10 and ends
        // at the first cycle from 16.0 on, 5.1 seconds later.
        if (WholeSeconds() - start >= kPassSeconds) {
            return true;
        }
        const long sent =
            socket_.SendTo(probe_.data(), probe_.size(), destination, options_.remotePort);
        if (sent != static_cast<long>(probe_.size())) {
            options_.clock->SleepFor(kPollPause);
            continue;
        }
        if (!ReceiveAttempts()) {
            return false;
        }
    }
    return true;
}

bool CReply::ReceiveAttempts() {
    for (int attempt = 0; attempt < kReceiveAttempts; ++attempt) {
        if (stopRequest_.load() || TakeAnswer()) {
            return false;
        }
        options_.clock->SleepFor(kPollPause);
    }
    return true;
}

bool CReply::TakeAnswer() {
    for (int taken = 0; taken < kDatagramsPerAttempt; ++taken) {
        ReplyDatagram buffer{};
        std::uint32_t sender = 0;
        const long length = socket_.ReceiveFrom(buffer.data(), buffer.size(), &sender);
        if (length < 0) {
            return false;  // nothing more is waiting
        }
        if (length != static_cast<long>(buffer.size()) || sender == 0 ||
            (options_.acceptSender && !options_.acceptSender(sender))) {
            continue;
        }
        const auto answer = CheckAnswer(buffer, flags_, limit_);
        if (!answer) {
            continue;
        }
        // Kind and value first: a reader that sees the address must see its answer too.
        answerKind_.store(answer->kind, std::memory_order_relaxed);
        answerValue_.store(answer->value, std::memory_order_relaxed);
        foundAddress_.store(sender, std::memory_order_release);
        return true;
    }
    return false;
}

std::int64_t CReply::WholeSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               options_.clock->Now().time_since_epoch())
        .count();
}
