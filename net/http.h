#pragma once
// CHttp: one HTTP request to the home server, as one blocking call with a small result code.
//
// Every operation is a POST to http://a.b.c.d/<operation> (port 80, or ":port" when another
// port is configured) with "Content-Type: application/octet-stream" and the user agent
// "N640Config". Method 0 posts an empty body and reads the answer; method 1 posts a body and
// is complete once the answer's status has arrived, whatever the status.
//
// Attempts: each attempt is a fresh connection limited to attemptLimit (2 s) as a whole,
// from connecting to the end of the answer. An attempt that runs out of time is dropped (no
// partial answer is ever handed out) and, after a pause (500 ms), retried; after four such
// attempts the result is 3. A refused or broken connection ends the request at once with 5,
// and so does an answer whose status and headers arrived but whose body then stalled until
// the attempt's limit ran out (the status is kept; no partial answer is handed out).
// The attempt runs on the calling thread, bounded by the transfer library's own time
// limits; this takes the place of a worker thread per attempt that the caller would abandon
// after the limit, with the same observable behaviour and no thread left behind.
//
// Threads: IsBusy may be called from any thread. A second Request on the same object while
// one runs returns 1 at once. Destroying the object during a Request is not allowed.
// No proxy is used (the home server is on the LAN, addressed by IP), whatever the
// environment says.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

// Result codes of CHttp::Request. Callers map 3 to string 172 and the others to 173.
inline constexpr int kHttpSuccess = 0;
inline constexpr int kHttpBusy = 1;          // a request of this object is in progress
inline constexpr int kHttpBadUrl = 2;        // the URL could not be formed
inline constexpr int kHttpNoAnswer = 3;      // no answer in four attempts
inline constexpr int kHttpUnauthorized = 4;  // method 0: status 401
inline constexpr int kHttpFailed = 5;        // method 0: status not 200; or a network failure

inline constexpr int kHttpMethodRead = 0;   // no body; the answer is read
inline constexpr int kHttpMethodWrite = 1;  // body; the answer is not read

struct HttpOptions {
    std::uint16_t port = 80;                       // the home server's HTTP port
    std::chrono::milliseconds attemptLimit{2000};  // whole attempt, connect to answer
    std::chrono::milliseconds retryPause{500};     // between attempts
    int attempts = 4;                              // at least 1
    n640::Clock* clock = &n640::SystemClock();     // for the pauses; not owned
};

// "http://a.b.c.d/<operation>", or "http://a.b.c.d:<port>/<operation>" for a port other than
// 80; octets of `address` from the most significant down. Empty when `operation` cannot be
// part of a URL path: only letters, digits, "-._~!$&'()*+,;=:@/" and %-escapes (a '%'
// followed by two hex digits) are allowed, so no operation can change the host, add a query
// or a fragment, or smuggle a header.
std::string FormRequestUrl(std::uint32_t address, std::string_view operation,
                           std::uint16_t port = 80);

class CHttp {
public:
    CHttp();
    explicit CHttp(const HttpOptions& options);
    CHttp(const CHttp&) = delete;
    CHttp& operator=(const CHttp&) = delete;

    // 1 while a Request of this object runs, else 0.
    int IsBusy() const;

    // Sends one request and waits for it (at most about attempts x attemptLimit plus the
    // pauses: 9.5 s with the defaults).
    //   method   kHttpMethodRead (0) or kHttpMethodWrite (1); other values give result 2.
    //   address  IPv4 address, first octet in the most significant byte.
    //   operation the URL path, for example "read".
    //   data, length  method 1: the body, `length` bytes (length < 0 gives result 2).
    //            method 0: the answer buffer of capacity `length` bytes; on return `length`
    //            holds the number of bytes stored (an answer longer than the capacity is cut
    //            to it; a shorter one is no error). `length` is changed only on success.
    //            `data` may be null only when `length` is 0.
    //   status   the answer's HTTP status, 0 when no answer was received.
    //   result   0 success; 1 busy; 2 bad URL or arguments; 3 no answer in four attempts;
    //            4 method 0 and status 401; 5 method 0 and another status than 200, or a
    //            refused, broken or failed connection, or an answer that stalled after its
    //            headers (no retry).
    void Request(int method, std::uint32_t address, std::string_view operation, std::uint8_t* data,
                 int& length, int& status, int& result);

    // Whether the last Request reached something at the address: an answer arrived (whatever
    // its status), or a connection was made and then broke (reset, closed before an answer,
    // an answer that stalled after its headers). False when the attempts ran out of time
    // without an answer, when the connection was refused or the address unreachable, and for
    // result 2; a request refused as busy (1) leaves it as it was. Valid once Request has
    // returned, for the thread that made it or one that waited for it. Callers tell from it a home server that has gone from its
    // address from one that is there and answers wrongly.
    bool Reached() const;

private:
    HttpOptions options_;
    std::atomic<bool> busy_{false};
    bool reached_ = false;
};
