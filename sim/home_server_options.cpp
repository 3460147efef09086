/*
 * Turns operations, read faults and handled requests into text, and names back into values. Both
 * directions of the operation names rest on the switch in OperationName, which OperationFromName
 * searches through, so they cannot disagree. Nothing here keeps state between calls.
 */
#include "sim/home_server_options.h"

#include <utility>

namespace n640 {

std::string_view OperationName(HomeServerOperation operation) {
    switch (operation) {
        case HomeServerOperation::kRead:
            return "read";
        case HomeServerOperation::kUriRead:
            return "uri_read";
        case HomeServerOperation::kSetting:
            return "setting";
        case HomeServerOperation::kKrmnetUpdate:
            return "krmnet_update";
        case HomeServerOperation::kKrmnetRead:
            return "krmnet_read";
        case HomeServerOperation::kReleaseRf:
            return "release_rf";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "";
}

std::optional<HomeServerOperation> OperationFromName(std::string_view name) {
    // A new operation has to be in this array as well as in the switch above, or its name is never
    // found.
    for (const HomeServerOperation operation : kHomeServerOperations) {
        if (OperationName(operation) == name) {
            return operation;
        }
    }
    return std::nullopt;
}

std::string FormatRequest(const HomeServerRequest& request) {
    std::string line;
    if (request.channel == HomeServerRequest::Channel::kUdp) {
        line = "udp " + request.peer + " " + request.target + " " +
               std::to_string(request.requestBytes) + " bytes -> ";
        line += request.answerBytes > 0
                    ? "answered " + std::to_string(request.answerBytes) + " bytes"
                    : std::string("no answer");
    } else {
        // A refused 812-byte setting with an empty answer gives "POST /setting 812 bytes -> 400, 0
        // bytes", then the note in parentheses.
        line = "http " + request.peer + " " + request.method + " /" + request.target + " " +
               std::to_string(request.requestBytes) + " bytes -> " +
               std::to_string(request.status) + ", " + std::to_string(request.answerBytes) +
               " bytes";
    }
    if (!request.note.empty()) {
        line += " (" + request.note + ")";
    }
    return line;
}

std::optional<ReadFault> ReadFaultFromName(std::string_view name) {
    // kNone has no entry, so "none" gives nullopt like an unknown name.
    static constexpr std::pair<std::string_view, ReadFault> kNames[] = {
        {"bad-checksum", ReadFault::kBadChecksum},
        {"truncated", ReadFault::kTruncated},
        {"drop-midway", ReadFault::kDropMidway},
        {"read-back-differs", ReadFault::kReadBackDiffers},
    };
    for (const auto& [text, fault] : kNames) {
        if (text == name) {
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace n640
