/*
 * Turns what wxWidgets and GTK report by themselves into lines of text for standard error or for a
 * sink. The two public setup functions fill one shared Reporting object and register the handlers;
 * OnAssertion and OnToolkitWarning copy the sink out of it under the mutex and call it after the
 * lock is gone. GLib messages arrive by two ways, the handlers of g_log and the structured log
 * writer, and both end in OnToolkitWarning.
 */
#include "framework/wx/toolkit_reports.h"

#include <glib.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace n640 {
namespace {

struct Reporting {
    std::mutex mutex;
    std::string program;
    // An empty function means standard error, here and in warningSink.
    AssertionSink sink;
    AssertionSink warningSink;
    std::set<std::pair<std::string, int>> reported;  // places already written
};

Reporting& State() {
    static Reporting* const state = new Reporting;  // lives as long as the toolkit may assert
    return *state;
}

std::string Utf8(const wxString& text) {
    // The string is copied before the temporary buffer of utf8_str goes away at the end of the
    // statement.
    return std::string(text.utf8_str().data());
}

void OnAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                 const wxString& msg) {
    const std::string description = DescribeAssertion(file, line, func, cond, msg);
    Reporting& state = State();
    AssertionSink sink;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        // Copied so that the sink runs without the lock: a sink that sets off another assertion
        // would otherwise lock the same mutex twice on one thread.
        sink = state.sink;
        // emplace gives false in second when the pair is already stored, so a repeat from the same
        // file and line ends here. With a sink set, the set is not touched.
        if (!sink && !state.reported.emplace(Utf8(file), line).second) {
            return;
        }
    }
    if (sink) {
        sink(description);
        return;
    }
    std::fprintf(stderr, "%s: toolkit assertion: %s\n", state.program.c_str(), description.c_str());
    std::fflush(stderr);
}

void OnToolkitWarning(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    AssertionSink sink;
    {
        Reporting& state = State();
        const std::lock_guard<std::mutex> lock(state.mutex);
        sink = state.warningSink;
    }
    // Domain "Gtk" at critical level gives "Gtk-CRITICAL: " and the message. Null counts as empty
    // text, since a std::string must not be built from null.
    const std::string text = std::string(domain != nullptr ? domain : "") +
                             ((level & G_LOG_LEVEL_CRITICAL) != 0 ? "-CRITICAL: " : "-WARNING: ") +
                             (message != nullptr ? message : "");
    if (sink) {
        sink(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

bool IsToolkitDomain(const char* domain);

// GTK logs through the structured interface, which passes by the handlers of g_log.
GLogWriterOutput WriteToolkitLog(GLogLevelFlags level, const GLogField* fields, gsize count,
                                 gpointer data) {
    const char* domain = nullptr;
    const char* message = nullptr;
    for (gsize i = 0; i < count; ++i) {
        const std::string_view key(fields[i].key);
        // In GLib's log fields a negative length marks a null-terminated string. A field with a
        // stated length need not end in a null, so it is passed over.
        if (key == "GLIB_DOMAIN" && fields[i].length < 0) {
            domain = static_cast<const char*>(fields[i].value);
        } else if (key == "MESSAGE" && fields[i].length < 0) {
            message = static_cast<const char*>(fields[i].value);
        }
    }
    if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0 && IsToolkitDomain(domain)) {
        OnToolkitWarning(domain, level, message, nullptr);
        return G_LOG_WRITER_HANDLED;
    }
    return g_log_writer_default(level, fields, count, data);
}

constexpr const char* kToolkitDomains[] = {"Gtk",      "Gdk",   "GLib",     "GLib-GObject",
                                           "GLib-GIO", "Pango", "GdkPixbuf"};

bool IsToolkitDomain(const char* domain) {
    if (domain == nullptr) {
        return false;
    }
    for (const char* known : kToolkitDomains) {
        if (std::string_view(known) == domain) {
            return true;
        }
    }
    return false;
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
    // Registered last, so the program name and the sink are in place before the first assertion
    // reaches OnAssertion.
    wxSetAssertHandler(OnAssertion);
}

void SendToolkitWarningsTo(AssertionSink sink) {
    Reporting& state = State();
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        state.warningSink = std::move(sink);
    }
    // Later calls stop after swapping the sink: GLib accepts a log writer function only once in a
    // process.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (const char* domain : kToolkitDomains) {
        g_log_set_handler(domain,
                          static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                          OnToolkitWarning, nullptr);
    }
    g_log_set_writer_func(WriteToolkitLog, nullptr, nullptr);
}

}  // namespace n640
