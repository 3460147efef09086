#!/usr/bin/python3
"""The demo against a home server that answers slowly, as a second client of the accessibility
bus meets it.

Runs n640-setup --demo with the demo's home server answering `read` and `setting` only after
1.5 s each, on the test's display with a private session bus (the program's windows appear on an
accessibility bus of their own). While the TOP page reads the settings, a small window says so.
Then Enter ("全データ送信") starts the write: its two slow requests take about 3 s, during which
this script asks the sheet for its position over the bus again and again (every request is
answered by the program's user-interface thread) and reads what the sheet says it waits for.
Every answer must come long before a request of 1.5 s could have ended (a window that waited
for the home server would answer nothing for the whole write); the longest wait is printed.
The write ends with "設定完了", and Enter ends the program.

Every wait has a limit. Exit 77 (skipped) without a display, dbus-daemon, xdotool or pyatspi.
Usage: slow_home_server_test.py N640_SETUP
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as shared  # noqa: E402  (the bus, the reader and the checks)

DELAY_MS = 1500
# Far below DELAY_MS: a user-interface thread blocked by a request would answer nothing for
# at least that long. (The goal for the longest pause, 100 ms, is measured by scripts/bench.)
LONGEST_ANSWER_S = 0.75
PROBE_PERIOD_S = 0.05
READING_NOTE = "設定を読み込んでいます…"
WRITING_NOTES = ("設定を送信しています…", "設定を確認しています…")


def start_program(executable, runtime):
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    env.pop("NO_AT_BRIDGE", None)
    log = tempfile.TemporaryFile(mode="w+")
    process = subprocess.Popen(
        [executable, "--demo", "--demo-delay", "read=%d" % DELAY_MS,
         "--demo-delay", "setting=%d" % DELAY_MS],
        env=env, stdout=log, stderr=subprocess.STDOUT)
    return process, log


def write_while_probing(reader, sheet):
    """Presses Enter in the sheet, then probes until "設定完了" shows; returns the box, the
    probes' answer times and the notes read from the sheet."""
    answers = []
    notes = set()
    reader.point_at(sheet)
    reader.key("Return")
    deadline = time.monotonic() + 60
    done = None
    probe = 0
    while done is None and time.monotonic() < deadline:
        began = time.monotonic()
        try:
            reader.extents(sheet)
            answers.append(time.monotonic() - began)
        except Exception:  # the sheet goes away once the write is done
            pass
        if probe % 4 == 0:
            labels = [n.name for n in reader.walk(sheet) if n.getRoleName() == "label"]
            notes.update(name for name in labels if name in WRITING_NOTES)
            done = reader.frame("設定完了")
        probe += 1
        time.sleep(PROBE_PERIOD_S)
    return done, answers, notes


def run(at, executable):
    reader = shared.Reader(at, None)
    with tempfile.TemporaryDirectory() as runtime:
        process, log = start_program(executable, runtime)
        try:
            reading = shared.wait_for(lambda: reader.frame(READING_NOTE), 60, step=0.05)
            shared.check(reading is not None,
                         "no note while the TOP page read the settings (%s)" % READING_NOTE)
            sheet = shared.wait_for(lambda: reader.frame("N640設定"), 60)
            if not shared.check(sheet is not None, "the sheet did not appear on the bus"):
                return
            tabs = shared.wait_for(lambda: reader.tabs(sheet), 10)
            top = shared.wait_for(lambda: reader.page_ready(tabs, 0), 20)
            if not shared.check(top is not None, "the TOP page is not on the bus"):
                return
            done, answers, notes = write_while_probing(reader, sheet)
            if not shared.check(done is not None, "no completion box: the write did not end"):
                return
            longest = max(answers) if answers else None
            print("%d probes during the write, longest answer %.0f ms" %
                  (len(answers), (longest or 0) * 1000))
            # At least one probe per 300 ms of the two slow requests.
            shared.check(len(answers) >= 2 * DELAY_MS // 300,
                         "only %d probes were answered during the write" % len(answers))
            shared.check(longest is not None and longest < LONGEST_ANSWER_S,
                         "the sheet answered the bus only after %.0f ms" % ((longest or 0) * 1000))
            shared.check(bool(notes), "the sheet never said what it waits for")
            reader.point_at(done)
            reader.key("Return")
            try:
                status = process.wait(30)
            except subprocess.TimeoutExpired:
                status = None
            shared.check(status == 0, "the program ended with %r" % status)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            log.seek(0)
            errors = log.read()
            for sign in ("toolkit assertion", "Gtk-WARNING", "Gtk-CRITICAL"):
                shared.check(sign not in errors, "the program reported:\n" + errors)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    bus, pyatspi = shared.start_accessibility_bus()
    if bus is None:
        return shared.SKIPPED
    try:
        run(pyatspi, sys.argv[1])
    finally:
        bus.terminate()
        bus.wait(10)
    if shared.failures:
        print("%d failure(s)" % len(shared.failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
