#include "framework/wx/toolkit_reports.h"

#include <wx/debug.h>
#include <wx/log.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace n640 {
namespace {

struct Reporting {
    std::mutex mutex;
    std::string program;
    AssertionSink sink;
    std::set<std::pair<std::string, int>> reported;  // places already written
};

Reporting& State() {
    static Reporting* const state = new Reporting;  // lives as long as the toolkit may assert
    return *state;
}

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str().data());
}

void OnAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                 const wxString& msg) {
    const std::string description = DescribeAssertion(file, line, func, cond, msg);
    Reporting& state = State();
    AssertionSink sink;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        sink = state.sink;
        if (!sink && !state.reported.emplace(Utf8(file), line).second) {
            return;
        }
    }
    if (sink) {
        sink(description);
        return;
    }
    std::fprintf(stderr, "%s: toolkit assertion: %s\n", state.program.c_str(),
                 description.c_str());
    std::fflush(stderr);
}

}  // namespace

std::string DescribeAssertion(const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
    std::string text = Utf8(file) + "(" + std::to_string(line) + "): \"" + Utf8(cond) +
                       "\" failed in " + Utf8(func) + "()";
    if (!msg.empty()) {
        text += ": " + Utf8(msg);
    }
    return text;
}

void InstallToolkitReporting(const std::string& program, AssertionSink sink) {
    Reporting& state = State();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.program = program;
        state.sink = std::move(sink);
    }
    // wxLogStderr writes to standard error when given no file.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(OnAssertion);
}

}  // namespace n640
