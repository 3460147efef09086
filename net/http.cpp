#include "net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kUserAgent = "N640Config";

enum class Outcome { Answered, TimedOut, Failed };

// What one attempt's callbacks learn; the transfer is stopped on purpose (the callbacks
// return 0) once nothing more is needed, which the library reports as a write error.
struct Transfer {
    int method = kHttpMethodRead;
    std::uint8_t* buffer = nullptr;
    std::size_t capacity = 0;
    std::size_t stored = 0;
    int status = 0;            // status of the latest status line
    bool headersDone = false;  // the final (non-1xx) header block has arrived
    bool stoppedOnPurpose = false;
    bool connected = false;  // a connection to the home server was made
};

struct AttemptResult {
    Outcome outcome = Outcome::Failed;
    int status = 0;
    std::size_t stored = 0;
    bool connected = false;
};

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsPathCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) != 0 || std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr;
}

bool IsUrlPath(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            if (i + 2 >= path.size() || !IsHex(path[i + 1]) || !IsHex(path[i + 2])) {
                return false;
            }
            i += 2;
        } else if (path[i] == '\0' || !IsPathCharacter(path[i])) {
            return false;
        }
    }
    return true;
}

void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The three-digit code after the first space of a status line; 0 when there is none.
int ParseStatus(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || line.size() < space + 4) {
        return 0;
    }
    int status = 0;
    for (const char c : line.substr(space + 1, 3)) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return 0;
        }
        status = status * 10 + (c - '0');
    }
    return status;
}

// A status line ("HTTP/1.1 200 OK") gives the status; the empty line after a final
// (non-1xx) header block ends what method 1 and non-200 answers need.
std::size_t OnHeader(char* line, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    const std::string_view text(line, bytes);
    if (text.starts_with("HTTP/")) {
        transfer.status = ParseStatus(text);
    } else if ((text == "\r\n" || text == "\n") && transfer.status >= 200) {
        transfer.headersDone = true;
        if (transfer.method == kHttpMethodWrite || transfer.status != 200) {
            transfer.stoppedOnPurpose = true;
            return 0;
        }
    }
    return bytes;
}

// Stores the body up to the capacity; stops the transfer when more arrives than fits.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    const std::size_t fits = std::min(bytes, transfer.capacity - transfer.stored);
    if (fits > 0) {
        std::memcpy(transfer.buffer + transfer.stored, data, fits);
        transfer.stored += fits;
    }
    if (fits < bytes) {
        transfer.stoppedOnPurpose = true;
        return 0;
    }
    return bytes;
}

// Called once the connection is made, before the request goes out.
int OnConnected(void* context, char*, char*, int, int) {
    static_cast<Transfer*>(context)->connected = true;
    return CURL_PREREQFUNC_OK;
}

class Headers {
public:
    Headers() {
        for (const char* line : {"Content-Type: application/octet-stream", "Expect:", "Accept:"}) {
            list_ = curl_slist_append(list_, line);
        }
    }
    ~Headers() { curl_slist_free_all(list_); }
    Headers(const Headers&) = delete;
    Headers& operator=(const Headers&) = delete;
    curl_slist* Get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

AttemptResult RunAttempt(const std::string& url, int method, std::uint8_t* data, int length,
                         std::chrono::milliseconds limit) {
    AttemptResult attempt;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return attempt;
    }
    Headers headers;
    Transfer transfer;
    transfer.method = method;
    transfer.buffer = data;
    transfer.capacity = method == kHttpMethodRead ? static_cast<std::size_t>(length) : 0;
    static const char kEmpty[] = "";
    const char* body =
        method == kHttpMethodWrite && length > 0 ? reinterpret_cast<const char*>(data) : kEmpty;
    const long timeout = static_cast<long>(limit.count());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.Get());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(method == kHttpMethodWrite ? length : 0));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    attempt.status = transfer.status;
    attempt.stored = transfer.stored;
    attempt.connected = transfer.connected;
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.stoppedOnPurpose)) {
        attempt.outcome = Outcome::Answered;
    } else if (code == CURLE_OPERATION_TIMEDOUT && !transfer.headersDone) {
        attempt.outcome = Outcome::TimedOut;
        attempt.status = 0;  // an answer cut short by the time limit counts as none
    }
    // Otherwise a failure, also when the time limit ran out after the answer's status and
    // headers had arrived: the connection was made and answered, and then the body stalled;
    // that is a broken answer (result 5), not a home server that cannot be reached.
    return attempt;
}

int ResultOf(int method, int status) {
    if (method == kHttpMethodWrite || status == 200) {
        return kHttpSuccess;
    }
    return status == 401 ? kHttpUnauthorized : kHttpFailed;
}

}  // namespace

std::string FormRequestUrl(std::uint32_t address, std::string_view operation, std::uint16_t port) {
    if (!IsUrlPath(operation)) {
        return {};
    }
    std::string url = "http://";
    for (int shift = 24; shift >= 0; shift -= 8) {
        url += std::to_string((address >> shift) & 0xFF);
        url += shift > 0 ? "." : "";
    }
    if (port != 80) {
        url += ':';
        url += std::to_string(port);
    }
    url += "/";
    url += operation;
    return url;
}

CHttp::CHttp() : CHttp(HttpOptions{}) {}

CHttp::CHttp(const HttpOptions& options) : options_(options) {
    InitLibraryOnce();
}

int CHttp::IsBusy() const {
    return busy_.load() ? 1 : 0;
}

bool CHttp::Reached() const {
    return reached_;
}

void CHttp::Request(int method, std::uint32_t address, std::string_view operation,
                    std::uint8_t* data, int& length, int& status, int& result) {
    status = 0;
    result = kHttpSuccess;
    if (busy_.exchange(true)) {
        result = kHttpBusy;
        return;
    }
    reached_ = false;
    const std::string url = FormRequestUrl(address, operation, options_.port);
    const bool argumentsOk = (method == kHttpMethodRead || method == kHttpMethodWrite) &&
                             length >= 0 && (data != nullptr || length == 0);
    if (url.empty() || !argumentsOk) {
        result = kHttpBadUrl;
        busy_.store(false);
        return;
    }
    result = kHttpNoAnswer;
    // The answer is gathered apart and handed out only when complete: a broken or cut-short
    // attempt leaves the caller's buffer as it was.
    std::vector<std::uint8_t> answer(method == kHttpMethodRead ? static_cast<std::size_t>(length)
                                                               : 0);
    std::uint8_t* const target = method == kHttpMethodRead ? answer.data() : data;
    const int attempts = std::max(options_.attempts, 1);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) {
            options_.clock->SleepFor(options_.retryPause);
        }
        const AttemptResult outcome =
            RunAttempt(url, method, target, length, options_.attemptLimit);
        if (outcome.outcome == Outcome::TimedOut) {
            continue;
        }
        status = outcome.status;
        reached_ = outcome.status != 0 || outcome.connected;
        if (outcome.outcome == Outcome::Failed) {
            result = kHttpFailed;
        } else {
            result = ResultOf(method, outcome.status);
            if (result == kHttpSuccess && method == kHttpMethodRead) {
                std::copy_n(answer.begin(), outcome.stored, data);
                length = static_cast<int>(outcome.stored);
            }
        }
        break;
    }
    busy_.store(false);
}
