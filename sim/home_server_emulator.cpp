/*
 * Answers UDP discovery probes and HTTP POST operations as a home server, with the delays, forced
 * statuses and faults chosen in HomeServerOptions. Start opens the record store, binds UDP and
 * then HTTP, and only then launches a thread for each; Stop wakes and joins both before it closes
 * the UDP sockets. An HTTP request passes the pre-routing handler, its operation handler and the
 * logger, which hand details on through the thread-local currentRequest. Separate mutexes guard
 * the units, the last posted record, the log and the stop flag. A stored setting raises
 * settingStored_, which later answers depend on.
 */
#include "sim/home_server_emulator.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/ipv4_address.h"
#include "platform/ipv4_interfaces.h"
#include "record/record_frame.h"
#include "sim/demo_record.h"

namespace n640 {
namespace {

constexpr std::size_t kLogLimit = 1000;
constexpr std::size_t kLoggedTargetLimit = 64;
constexpr auto kUdpPollInterval = std::chrono::milliseconds(50);
constexpr const char* kContentType = "application/octet-stream";

// What the handler learnt about the currentRequest HTTP request, for the logger, which httplib runs
// on the same thread right after the answer is sent.
struct CurrentRequest {
    std::uint64_t arrival = 0;  // place in the order of arrival; 0 before routing
    bool handled = false;
    std::size_t bodyBytes = 0;
    std::string note;
};
// One per thread, because httplib serves requests on several worker threads and reuses them. It is
// reset before routing and again by the logger, so a note cannot pass from one request to the
// next.
thread_local CurrentRequest currentRequest;

std::optional<std::uint32_t> ParseIpv4(const std::string& text) {
    // inet_pton takes dotted IPv4 text only, so a host name such as "localhost" gives no value.
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1) {
        return std::nullopt;
    }
    return ntohl(address.s_addr);
}

// Requests come from anywhere: keep their paths from garbling a log line or a terminal.
std::string PrintableTarget(const std::string& path) {
    std::string text = path.starts_with('/') ? path.substr(1) : path;
    if (text.size() > kLoggedTargetLimit) {
        text.resize(kLoggedTargetLimit);
    }
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up are negative and fall under the first test;
        // where it is unsigned, the second test catches them. A space is replaced as well, so a
        // target stays one word in the log.
        if (c < 0x21 || c > 0x7E) {
            c = '?';
        }
    }
    return text;
}

// Only SO_REUSEADDR: a second server on the same port must fail to bind, not share it.
void ExclusiveSocketOptions(int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The string serves as a byte container: built from a range, it keeps zero bytes instead of ending
// at the first one.
std::string BodyBytes(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A view without a copy, so the string must outlive the span and stay unchanged meanwhile.
std::span<const std::uint8_t> AsBytes(const std::string& body) {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

}  // namespace

// The initialisers read options_, not the parameter, which has been moved from by then; options_
// therefore has to be declared before clock_ and units_. Child units given in full take precedence
// over a plain list of kinds.
HomeServerEmulator::HomeServerEmulator(HomeServerOptions options)
    : options_(std::move(options)),
      clock_(options_.clock != nullptr ? *options_.clock : SystemClock()),
      units_(options_.childUnits ? *options_.childUnits : MakeChildUnits(options_.units)) {}

// Both threads work on this object, so they have to be joined before its members go away.
HomeServerEmulator::~HomeServerEmulator() {
    Stop();
}

HomeServerPorts HomeServerEmulator::Start() {
    if (started_) {
        throw std::logic_error("HomeServerEmulator::Start called twice");
    }
    // Set before the first step that can fail, so an emulator starts once at most: after a failed
    // Start, or after Stop, a new object is needed.
    started_ = true;
    const auto address = ParseIpv4(options_.bindAddress);
    if (!address) {
        throw HomeServerStartError("not an IPv4 address: " + options_.bindAddress);
    }
    // The record first: a bad state file must stop us before anything is bound
    OpenStore();
    BindDiscovery(*address);
    BindHttp();
    StartServing();
    return ports_;
}

void HomeServerEmulator::OpenStore() {
    std::vector<std::uint8_t> initial =
        options_.initialRecord.empty() ? BuildFactoryRecord() : options_.initialRecord;
    // Whatever standard exception the store throws reaches the caller of Start as
    // HomeServerStartError with the same text.
    try {
        store_ = options_.stateFile ? std::make_unique<RecordStore>(*options_.stateFile, initial)
                                    : std::make_unique<RecordStore>(initial);
    } catch (const std::exception& e) {
        throw HomeServerStartError(e.what());
    }
}

void HomeServerEmulator::BindDiscovery(std::uint32_t address) {
    if (!udp_.Open(options_.udpPort, address)) {
        throw HomeServerStartError("cannot bind udp " + options_.bindAddress + ":" +
                                   std::to_string(options_.udpPort) + ": " +
                                   std::strerror(udp_.LastError()));
    }
    // With port 0 the system picks a free one. The broadcast sockets must open on this same
    // number, so it is read back before they are made.
    ports_.udp = udp_.LocalPort();
    // The wildcard address hears broadcasts by itself and loopback (127.x.x.x) has none, so only a
    // specific interface address needs the extra sockets.
    if (address != kAnyAddress && (address >> 24) != 127) {
        ListenForBroadcasts(address);
    }
}

// A socket bound to one address does not hear broadcasts; sockets bound to the broadcast
// addresses of the address's own network do. Each keeps to the address's interface where the
// system allows it; the limited broadcast, which every interface hears, only then.
void HomeServerEmulator::ListenForBroadcasts(std::uint32_t address) {
    const Ipv4InterfaceTable table = ReadIpv4Interfaces();
    const auto row = std::ranges::find_if(
        table.rows, [address](const Ipv4Interface& r) { return r.address == address; });
    // An address that no interface lists gets no broadcast sockets; probes sent straight to it are
    // still answered.
    if (row == table.rows.end()) {
        return;
    }
    std::vector<std::pair<std::uint32_t, bool>> destinations;  // address, must keep to interface
    if (row->mask != 0 && row->mask < 0xFFFFFFFE) {
        destinations.emplace_back(address | ~row->mask, false);
    }
    destinations.emplace_back(kLimitedBroadcast, true);
    for (const auto& [destination, mustKeep] : destinations) {
        UdpSocket socket;
        if (!socket.Open(ports_.udp, destination)) {
            // A failed start gives up the sockets already bound, including those of earlier rounds
            // of this loop.
            udp_.Close();
            broadcastUdp_.clear();
            throw HomeServerStartError("cannot bind udp " + FormatIpv4(destination) + ":" +
                                       std::to_string(ports_.udp) + ": " +
                                       std::strerror(socket.LastError()));
        }
        // BindToInterface is tried for both destinations, but its failure only rules out the
        // limited broadcast. The directed one names a single network already and is kept.
        if (!socket.BindToInterface(row->name) && mustKeep) {
            continue;
        }
        broadcastUdp_.push_back(std::move(socket));
    }
}

void HomeServerEmulator::BindHttp() {
    http_ = std::make_unique<httplib::Server>();
    http_->set_socket_options(ExclusiveSocketOptions);
    http_->set_payload_max_length(kMaxRecordSize);
    // Short limits keep Stop() quick when a client idles or stalls
    http_->set_keep_alive_timeout(1);
    http_->set_read_timeout(2, 0);
    http_->set_write_timeout(2, 0);
    // The routes must be in place before StartServing begins to accept, or early requests would
    // find none.
    RegisterOperations();
    const int port =
        options_.httpPort == 0
            ? http_->bind_to_any_port(options_.bindAddress)
            : (http_->bind_to_port(options_.bindAddress, options_.httpPort) ? options_.httpPort
                                                                            : -1);
    if (port <= 0) {
        // Saved first, because the clean-up calls below may change errno.
        const int error = errno;
        udp_.Close();
        broadcastUdp_.clear();
        http_.reset();
        throw HomeServerStartError("cannot bind http " + options_.bindAddress + ":" +
                                   std::to_string(options_.httpPort) + ": " + std::strerror(error));
    }
    ports_.http = static_cast<std::uint16_t>(port);
}

void HomeServerEmulator::StartServing() {
    running_ = true;
    // listen_after_bind blocks until the server is stopped. listenEnded_ is raised after it, so
    // that the wait below also finishes when listening fails at once and is_running() is not seen
    // as true.
    httpThread_ = std::thread([this] {
        http_->listen_after_bind();
        listenEnded_ = true;
    });
    udpThread_ = std::thread([this] { ServeDiscovery(); });
    // Stop() may only run once the listener is up, or it would miss it
    while (!http_->is_running() && !listenEnded_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (listenEnded_) {
        // Joins both threads before the throw; a std::thread destroyed while joinable would end
        // the program.
        Stop();
        throw HomeServerStartError("the http server on " + options_.bindAddress + ":" +
                                   std::to_string(ports_.http) + " ended at once");
    }
}

// Can be called repeatedly or without a Start, since a missing server and threads that are not
// joinable are passed over.
void HomeServerEmulator::Stop() {
    {
        // The flag changes under the mutex that WaitOrStop waits with. Otherwise a waiter could
        // test it, miss the notification and sleep out its full delay.
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    // Wakes held answers first: the HTTP thread cannot be joined until its handlers have returned,
    // and one of them may be in an hour-long wait.
    stopSignal_.notify_all();
    if (http_) {
        http_->stop();
    }
    if (httpThread_.joinable()) {
        httpThread_.join();
    }
    if (udpThread_.joinable()) {
        udpThread_.join();
    }
    // Closed only after the join, because ServeDiscovery uses these sockets without a lock.
    udp_.Close();
    broadcastUdp_.clear();
    running_ = false;
}

std::vector<std::uint8_t> HomeServerEmulator::Record() const {
    return store_ ? store_->Get() : std::vector<std::uint8_t>{};
}

// Unlike a posted setting, this leaves settingStored_ and the last posted record alone, so it
// starts neither the silence nor the read-back fault.
bool HomeServerEmulator::ReplaceRecord(std::span<const std::uint8_t> record, std::string& error) {
    if (!store_) {
        error = "the emulator has not been started";
        return false;
    }
    return store_->Put(record, error) == RecordStore::Result::kStored;
}

ChildUnits HomeServerEmulator::Units() const {
    std::lock_guard lock(unitsMutex_);
    return units_;
}

TerminalData HomeServerEmulator::TerminalAnswer() const {
    // Asked before locking, because IsTerminalDataReady may take unitsMutex_ itself, and this
    // thread would then lock it twice.
    const bool ready = IsTerminalDataReady();
    std::lock_guard lock(unitsMutex_);
    return BuildTerminalData(units_, ready);
}

std::vector<std::uint8_t> HomeServerEmulator::LastPostedRecord() const {
    std::lock_guard lock(postedMutex_);
    return lastPosted_;
}

// Silence needs both the option and a setting accepted over HTTP; until one is stored, the
// emulator answers as usual.
bool HomeServerEmulator::IsSilentNow() const {
    return options_.silentAfterSetting && settingStored_.load();
}

std::vector<HomeServerRequest> HomeServerEmulator::RequestLog() const {
    std::lock_guard lock(logMutex_);
    std::vector<HomeServerRequest> log;
    log.reserve(log_.size());
    for (const auto& [arrival, request] : log_) {
        log.push_back(request);
    }
    return log;
}

void HomeServerEmulator::AddToLog(HomeServerRequest request, std::uint64_t arrival) {
    // One callback at a time, as the answers went out; the callback may read the log
    std::lock_guard callbackLock(callbackMutex_);
    {
        // The inner scope frees logMutex_ before the callback runs; a callback that calls
        // RequestLog would otherwise wait for itself.
        std::lock_guard lock(logMutex_);
        // The front has the lowest arrival number, so a full log drops its earliest request.
        if (log_.size() == kLogLimit) {
            log_.pop_front();
        }
        // Answers go out in about the order of arrival: the place is found from the back.
        auto place = log_.end();
        // With arrivals 1, 2 and 4 in the log, arrival 3 steps back over 4, stops behind 2 and is
        // put between them.
        while (place != log_.begin() && std::prev(place)->first > arrival) {
            --place;
        }
        log_.emplace(place, arrival, request);
    }
    if (options_.onRequest) {
        options_.onRequest(request);
    }
}

// True when the whole delay has passed, false when stopping. The predicate form of wait_for
// returns the flag's final value, hence the negation; it also sees through spurious wake-ups and
// returns at once if the flag is already set.
bool HomeServerEmulator::WaitOrStop(std::chrono::milliseconds delay) {
    std::unique_lock lock(stopMutex_);
    return !stopSignal_.wait_for(lock, delay, [this] { return stopping_; });
}

// --- discovery ---

void HomeServerEmulator::ServeDiscovery() {
    // Each socket is waited for in turn; together they take about one poll interval
    const auto slice = kUdpPollInterval / static_cast<int>(1 + broadcastUdp_.size());
    // With two broadcast sockets the slice is 50 / 3 = 16 ms, so an idle loop looks at the stop
    // flag about every 48 ms. The socket list needs no lock: it is filled before this thread
    // starts and cleared after it is joined.
    for (;;) {
        {
            std::lock_guard lock(stopMutex_);
            if (stopping_) {
                return;
            }
        }
        if (udp_.WaitReadable(slice)) {
            HandleDatagram(udp_);
        }
        for (UdpSocket& broadcast : broadcastUdp_) {
            if (broadcast.WaitReadable(slice)) {
                HandleDatagram(broadcast);
            }
        }
    }
}

void HomeServerEmulator::HandleDatagram(UdpSocket& from) {
    std::array<std::uint8_t, 64> buffer{};
    std::uint32_t sender = 0;
    std::uint16_t senderPort = 0;
    const long length = from.ReceiveFrom(buffer.data(), buffer.size(), &sender, &senderPort);
    // A failed receive uses up no arrival number and leaves no log entry.
    if (length < 0) {
        return;
    }
    const std::uint64_t arrival = NextArrival();
    HomeServerRequest entry;
    entry.channel = HomeServerRequest::Channel::kUdp;
    entry.peer = FormatIpv4(sender) + ":" + std::to_string(senderPort);
    entry.target = "probe";
    entry.requestBytes = static_cast<std::size_t>(length);
    // Should the reported length exceed the 64-byte buffer, the span must still end inside it; the
    // log keeps the reported length.
    const std::size_t kept = std::min(static_cast<std::size_t>(length), buffer.size());
    // Tested before silence, so a stray datagram is logged as such even while the emulator is not
    // answering.
    if (!IsDiscoveryProbe(std::span(buffer.data(), kept))) {
        entry.note = "not a probe";
    } else if (options_.silentDiscovery || IsSilentNow()) {
        entry.note = "silent";
    } else {
        if (options_.noisyDiscovery) {
            SendDiscoveryNoise(sender, senderPort);
            entry.note = "after junk answers";
        }
        const DiscoveryDatagram answer = BuildDiscoveryAnswer(options_.discoveryValue);
        // Sent from udp_ even when the probe came in on a broadcast socket, so the answer carries
        // the server's own address as its source and not a broadcast address. If the send fails,
        // the error replaces any note about junk answers.
        if (udp_.SendTo(answer.data(), answer.size(), sender, senderPort) ==
            static_cast<long>(answer.size())) {
            entry.answerBytes = answer.size();
        } else {
            entry.note = std::string("answer not sent: ") + std::strerror(udp_.LastError());
        }
    }
    AddToLog(std::move(entry), arrival);
}

void HomeServerEmulator::SendDiscoveryNoise(std::uint32_t peer, std::uint16_t port) {
    const DiscoveryDatagram answer = BuildDiscoveryAnswer(options_.discoveryValue);
    std::vector<std::vector<std::uint8_t>> noise;
    // One byte short and one byte long: a client that does not check the exact length would take
    // either for an answer.
    noise.emplace_back(answer.begin(), answer.end() - 1);  // 15 bytes
    noise.emplace_back(answer.begin(), answer.end());      // 17 bytes
    noise.back().push_back(0);
    for (const auto& [offset, value] :
         std::initializer_list<std::pair<std::size_t, std::uint8_t>>{
             {0, 'X'},    // signature
             {6, 0x01},   // protocol level 257 (0x0101)
             {7, 0x7F},   // unknown kind
             {7, 0x81}})  // another kind of device
    {
        // Each round starts from a fresh copy of the right answer, so a bad datagram differs in
        // one byte and tests one check of the client. The right answer follows after all of them.
        std::vector<std::uint8_t> bad(answer.begin(), answer.end());
        bad[offset] = value;
        noise.push_back(std::move(bad));
    }
    for (const auto& datagram : noise) {
        // The result is ignored, as a lost junk datagram changes nothing about the real answer.
        udp_.SendTo(datagram.data(), datagram.size(), peer, port);
    }
}

// --- HTTP ---

// A request without Content-Length or Transfer-Encoding has an empty body (clients that
// post nothing may leave both out), so the body is read only when one of them is present.
// httplib limits bodies of a stated length itself; the limit holds for chunked ones too.
bool ReadBody(const httplib::Request& request, const httplib::ContentReader& reader,
              httplib::Response& response, std::string& body) {
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
        return true;
    }
    bool tooLong = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        // Tested before appending, so body never grows past kMaxRecordSize; a body of just that
        // size is accepted. Returning false makes httplib stop reading, which also turns the
        // reader's result false.
        tooLong = body.size() + length > kMaxRecordSize;
        if (!tooLong) {
            body.append(data, length);
        }
        return !tooLong;
    });
    if (tooLong) {
        response.status = 413;
    }
    return read && !tooLong;
}

void HomeServerEmulator::RegisterOperations() {
    for (const HomeServerOperation operation : kHomeServerOperations) {
        http_->Post(std::string("/").append(OperationName(operation)),
                    [this, operation](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& reader) {
                        std::string body;
                        // Set before reading, so that a refused body is logged with 0 bytes from
                        // bodyBytes.
                        currentRequest.handled = true;
                        // A refused body (too long, broken) leaves httplib's status in place
                        if (ReadBody(request, reader, response, body)) {
                            currentRequest.bodyBytes = body.size();
                            HandleOperation(operation, body, response);
                        }
                    });
    }
    // Runs ahead of route matching, so requests for unknown paths get a place in the order too.
    // Unhandled lets httplib go on with routing.
    http_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        currentRequest = CurrentRequest{};
        currentRequest.arrival = NextArrival();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        HomeServerRequest entry;
        entry.peer = request.remote_addr + ":" + std::to_string(request.remote_port);
        entry.method = PrintableTarget(request.method);
        entry.target = PrintableTarget(request.path);
        // A handler with a content reader takes the body itself and request.body stays empty, so
        // the count comes from the handler. Other requests use what httplib has read.
        entry.requestBytes =
            currentRequest.handled ? currentRequest.bodyBytes : request.body.size();
        entry.status = response.status;
        entry.answerBytes = response.body.size();
        // A request httplib refused before routing has had no place given: it takes one now.
        const std::uint64_t arrival =
            currentRequest.arrival != 0 ? currentRequest.arrival : NextArrival();
        // Takes the note and blanks the rest. If the next request on this thread is refused before
        // routing, it then finds arrival 0 and not the number of this one.
        entry.note = std::exchange(currentRequest, {}).note;
        // The status can come from httplib or from ReadBody; setting the note here gives both the
        // same words.
        if (entry.status == 413) {
            entry.note = "body over " + std::to_string(kMaxRecordSize) + " bytes";
        }
        AddToLog(std::move(entry), arrival);
    });
}

// The options apply in a fixed order: silence, delay, forced status, then the operation itself. A
// forced status is thus still delayed, but nothing is stored, updated or released.
void HomeServerEmulator::HandleOperation(HomeServerOperation operation, const std::string& body,
                                         httplib::Response& response) {
    if (IsSilentNow()) {
        ++heldAnswers_;
        // The hour stands for no answer at all: the request hangs until Stop or until the hour is
        // over, and the 503 is sent only then.
        WaitOrStop(std::chrono::hours(1));
        --heldAnswers_;
        response.status = 503;
        currentRequest.note = "silent since the record was stored";
        return;
    }
    if (const auto delay = options_.delays.find(operation); delay != options_.delays.end()) {
        ++heldAnswers_;
        const bool waited = WaitOrStop(delay->second);
        --heldAnswers_;
        // Cut short by Stop: the operation is not carried out, so a request still waiting at
        // shutdown changes nothing.
        if (!waited) {
            response.status = 503;
            currentRequest.note = "stopping";
            return;
        }
    }
    if (const auto forced = options_.statuses.find(operation); forced != options_.statuses.end()) {
        response.status = forced->second;
        currentRequest.note = "status set by option";
        return;
    }
    CarryOut(operation, body, response);
}

void HomeServerEmulator::CarryOut(HomeServerOperation operation, const std::string& body,
                                  httplib::Response& response) {
    // The default for all operations; StoreRecord and ReleaseRfDevice overwrite it when they
    // refuse.
    response.status = 200;
    switch (operation) {
        case HomeServerOperation::kRead:
            AnswerRead(response);
            return;
        case HomeServerOperation::kUriRead:
            response.set_content(options_.accessText, kContentType);
            return;
        case HomeServerOperation::kSetting:
            StoreRecord(body, response);
            return;
        case HomeServerOperation::kKrmnetUpdate: {
            std::lock_guard lock(unitsMutex_);
            // Each update restarts the collecting time that IsTerminalDataReady measures, even if
            // earlier data was ready.
            lastUpdate_ = clock_.Now();
            return;
        }
        case HomeServerOperation::kKrmnetRead: {
            const TerminalData data = TerminalAnswer();
            response.set_content(BodyBytes(data), kContentType);
            if (data[0] != kTerminalReady) {
                currentRequest.note = "collecting";
            }
            return;
        }
        case HomeServerOperation::kReleaseRf:
            ReleaseRfDevice(body, response);
            return;
    }
}

void HomeServerEmulator::AnswerRead(httplib::Response& response) {
    // A copy of the stored record, so the faults below spoil this one answer and not the store.
    std::vector<std::uint8_t> record = store_->Get();
    switch (options_.readFault) {
        case ReadFault::kNone:
            break;
        case ReadFault::kBadChecksum:
            // Only the checksum byte moves, so it no longer matches the data. The cast lets 255
            // wrap to 0.
            record[6] = static_cast<std::uint8_t>(record[6] + 1);
            currentRequest.note = "checksum changed";
            break;
        case ReadFault::kTruncated:
            record.resize(record.size() / 2);
            currentRequest.note = "record cut to half";
            break;
        case ReadFault::kDropMidway: {
            // httplib calls the provider after this function has returned, so the bytes are kept
            // alive by the shared pointer captured in it.
            auto shared = std::make_shared<std::string>(BodyBytes(record));
            response.set_content_provider(
                shared->size(), kContentType,
                [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The full size is announced but half is sent: of 1000 bytes, the call at
                    // offset 0 writes 500 and the call at offset 500 returns false.
                    const std::size_t half = shared->size() / 2;
                    if (offset < half) {
                        sink.write(shared->data() + offset, half - offset);
                        return true;
                    }
                    return false;  // closes the connection in the middle of the record
                });
            currentRequest.note = "connection closed after half the record";
            return;
        }
        case ReadFault::kReadBackDiffers: {
            // Null before the first stored setting or when the record has no section 13; the
            // record is then sent unchanged, so only a read after a write shows the difference.
            const std::uint8_t* clock =
                settingStored_.load() ? FindSection(record.data(), record.size(), 13) : nullptr;
            if (clock != nullptr) {
                // The second of the PC clock (the section's last byte) and the checksum
                const auto offset = static_cast<std::size_t>(clock - record.data());
                // The 16-bit length after the section number counts from the section's first byte,
                // so start + length - 1 is its last byte.
                const std::size_t second = offset + ReadU16(clock + 1) - 1;
                record[second] = static_cast<std::uint8_t>(record[second] + 1);
                // The checksum goes down by one as the data byte goes up by one, so the byte sum
                // modulo 256 stays the same. Only a comparison with the written record reveals the
                // change.
                record[6] = static_cast<std::uint8_t>(record[6] - 1);
                currentRequest.note = "one byte of the clock changed";
            }
            break;
        }
    }
    response.set_content(BodyBytes(record), kContentType);
}

void HomeServerEmulator::StoreRecord(const std::string& body, httplib::Response& response) {
    {
        // Kept before the store judges it, so LastPostedRecord also returns records that were
        // refused.
        std::lock_guard lock(postedMutex_);
        lastPosted_.assign(body.begin(), body.end());
    }
    std::string error;
    switch (store_->Put(AsBytes(body), error)) {
        case RecordStore::Result::kStored:
            currentRequest.note = "record stored";
            // Raised only on success; a refused or unwritten record leaves reads and silence as
            // they were.
            settingStored_ = true;
            return;
        case RecordStore::Result::kRefused:
            response.status = 400;
            break;
        case RecordStore::Result::kWriteFailed:
            response.status = 500;
            break;
    }
    currentRequest.note = "record refused: " + error;
}

void HomeServerEmulator::ReleaseRfDevice(const std::string& body, httplib::Response& response) {
    // Held from parsing to the change, so the place is still what ParseRfRelease found when its
    // flag is cleared.
    std::lock_guard lock(unitsMutex_);
    const auto place = ParseRfRelease(AsBytes(body), units_);
    if (!place) {
        response.status = 400;
        currentRequest.note = "not an RF device place";
        return;
    }
    // Only the live unit list changes; the name in the stored record stays until a new record is
    // written.
    units_[place->unit].entryPresent[place->entry] = false;
    // Places count from 0 and the note from 1: unit 0, entry 4 is logged as "released unit 1 entry
    // 5".
    currentRequest.note = "released unit " + std::to_string(place->unit + 1) + " entry " +
                          std::to_string(place->entry + 1);
}

bool HomeServerEmulator::IsTerminalDataReady() const {
    // Without a waiting time the data is ready even if no update was ever asked for.
    if (options_.readyAfter.count() <= 0) {
        return true;
    }
    std::lock_guard lock(unitsMutex_);
    // Not ready before the first update. The limit itself counts: with readyAfter at 5 s, an
    // update made exactly 5 s ago is ready.
    return lastUpdate_ && clock_.Now() - *lastUpdate_ >= options_.readyAfter;
}

}  // namespace n640
