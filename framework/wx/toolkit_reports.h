#pragma once
// What the toolkit reports by itself never reaches a user as a dialog. Its log messages (its
// own errors and warnings, such as a browser that cannot be started) go to standard error,
// and so do its assertions: each one once, after which the program goes on. The program's
// own Japanese message boxes are the only boxes a user sees.

#include <wx/string.h>

#include <functional>
#include <string>

namespace n640 {

// One toolkit assertion as one line: `file(line): "cond" failed in func(): msg`.
std::string DescribeAssertion(const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg);

// Receives every toolkit assertion, described as above (tests turn them into failures).
using AssertionSink = std::function<void(const std::string& description)>;

// Sends the toolkit's log to standard error and installs the assertion handler. Without a
// sink each assertion is written to standard error once per place in the toolkit's source,
// as "<program>: toolkit assertion: <description>"; with one, every assertion goes to the
// sink. Call right after the toolkit has started (it replaces the log target while it
// starts), on the UI thread; a later call replaces the sink.
void InstallToolkitReporting(const std::string& program, AssertionSink sink = {});

// Sends the warnings and critical messages of GTK and the libraries under it (domains Gtk,
// Gdk, GLib, GLib-GObject, GLib-GIO, Pango, GdkPixbuf) to `sink` as "<domain>-<LEVEL>:
// <message>" instead of standard error. For tests, which fail on them; the program leaves them
// on standard error.
void SendToolkitWarningsTo(AssertionSink sink);

}  // namespace n640
