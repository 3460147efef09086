#!/usr/bin/python3
"""The demo as a screen reader and a keyboard user meet it.

Runs n640-setup --demo on the test's display with a private session bus, so the program's
windows appear on an accessibility bus of their own, and reads them as a screen reader does
(AT-SPI, python3-pyatspi):

1. names: the check dialog, then every page of the sheet with all ten tabs (the TOP page's two
   check boxes add the optional tabs, clicked with real input), each tab chosen through the
   accessibility interface: the page is shown, painted and activated; no static without its
   text, no field without a name; the access URL read from the bus is the text of the QR code
   picture and what the painted QR code holds (zbarimg, when installed); the quit question
   read from its box.
2. keyboard: Tab into a field (the mail subject or sender), empty it, Ctrl+PageDown: the error list is
   read from the bus and closed with Enter; type a subject, Ctrl+PageDown to the next tab, Enter
   ("全データ送信"): the write is done and verified ("設定完了" read from its box) and Enter
   ends the program.

Every wait has a limit. Exit 77 (skipped) without a display, dbus-daemon, xdotool or pyatspi.
Usage: screen_reader_test.py N640_SETUP [SCREENSHOT_DIR]
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def wait_for(predicate, limit, step=0.1):
    """The predicate's first true value within `limit` seconds, or None."""
    end = time.monotonic() + limit
    while True:
        try:
            value = predicate()
        except Exception:  # the tree changes under us while windows open and close
            value = None
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)


def start_session_bus():
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
        stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        return None, None
    return bus, address


class Program:
    """n640-setup --demo with its own lock folder, stopped by its process id."""

    def __init__(self, executable, runtime_dir):
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
        env.pop("NO_AT_BRIDGE", None)
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([executable, "--demo"], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def errors(self):
        self.log.seek(0)
        return self.log.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def start_accessibility_bus():
    """A private session bus with its accessibility registry answering, for the programs this
    process starts and for this process (through pyatspi): (bus process, pyatspi), or
    (None, None) after saying what is missing (a display, a tool, the bindings)."""
    if not os.environ.get("DISPLAY"):
        print("no display: the window tests run under xvfb-run")
        return None, None
    for tool in ("dbus-daemon", "xdotool"):
        if shutil.which(tool) is None:
            print(tool + " is not installed")
            return None, None
    bus, address = start_session_bus()
    if bus is None:
        print("no session bus")
        return None, None
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ.pop("NO_AT_BRIDGE", None)
    try:
        import pyatspi  # connects to the bus named above
    except ImportError:
        print("python3-pyatspi is not installed")
        bus.kill()
        return None, None
    # The accessibility bus and its registry start on the first request: have them answer
    # before the program looks for them.
    if not wait_for(lambda: pyatspi.Registry.getDesktop(0) is not None, 30):
        print("the accessibility registry does not answer")
        bus.kill()
        return None, None
    return bus, pyatspi


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    executable = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    bus, pyatspi = start_accessibility_bus()
    if bus is None:
        return SKIPPED
    # A screen reader listens to what changes: the program's bridge then reports every change
    # and asks the toolkit about it as it happens.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:children-changed",
                                           "object:property-change", "object:state-changed",
                                           "focus:")
    reader = Reader(pyatspi, shots)
    try:
        with tempfile.TemporaryDirectory() as runtime:
            reader.run_names(executable, runtime)
        with tempfile.TemporaryDirectory() as runtime:
            reader.run_keyboard(executable, runtime)
    finally:
        bus.terminate()
        bus.wait(10)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("all checks passed")
    return 0


# Roles of the controls that need a name of their own (what the user types or chooses in).
FIELD_ROLES = {"text", "password text", "entry", "combo box", "table", "tree table", "list",
               "check box", "radio button", "push button", "toggle button", "spin button"}


# The option groups of the pages, by the names a screen reader reads.
OPTION_GROUPS = [
    {"IPアドレス自動取得 (推奨)", "IPアドレス手動設定"},
    {"DNSサーバーアドレス自動取得 (推奨)", "DNSサーバーアドレス手動設定"},
    {"UPｎP対応ブロードバンドルーターから取得する", "オルバンタのサーバーから取得する",
     "インターネット上の外部サイトから取得する"},
    {"ダイナミックDNSを使用しない", "DynDNSを使用する", "DynDNS以外のダイナミックDNSを使用する"},
    {"クラスA(  10 .    0 .   0 .   0 ～   10 . 255 . 255 . 255 )   (推奨）",
     "クラスB( 172 .  16 .   0 .   0 ～ 172 .   31 . 255 . 255 )"},
    {"オルバンタ経由でメールを送信する", "プロバイダー経由でメールを送信する"},
]
OPTION_NAMES = set().union(*OPTION_GROUPS)


class Reader:
    def __init__(self, pyatspi, shots):
        self.at = pyatspi
        self.shots = shots
        self.program = None

    # ---- Reading the bus.

    def application(self):
        desktop = self.at.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "n640-setup":
                return app
        return None

    def walk(self, node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child)

    def frames(self):
        app = self.application()
        if app is None:
            return []
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def frame(self, title):
        for frame in self.frames():
            if frame is not None and frame.name == title:
                return frame
        return None

    def showing(self, node):
        state = node.getState()
        return state.contains(self.at.STATE_SHOWING) and state.contains(self.at.STATE_VISIBLE)

    def tabs(self, sheet):
        for node in self.walk(sheet):
            if node.getRoleName() == "page tab list":
                return node
        return None

    def extents(self, node):
        box = node.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    # ---- What every window must give a screen reader.

    def audit(self, where, root):
        """Checks the showing part of `root`; returns the names of its labels and images."""
        texts = []
        for node in self.walk(root):
            if not self.showing(node):
                continue
            role = node.getRoleName()
            name = node.name or ""
            parent = node.parent
            if role == "label" and parent is not None and parent.getRoleName() in FIELD_ROLES:
                continue  # a button's own caption: the button carries the name
            if role == "label":
                check(name != "", "%s: a label without its text (in a %s)" %
                      (where, parent.getRoleName() if parent is not None else "nothing"))
                texts.append(name)
            elif role == "image":
                check(name != "", "%s: a picture without a text" % where)
                texts.append(name)
            elif role == "panel" and node.childCount == 0:
                check(False, "%s: an unnamed panel with nothing in it (a static we draw?)" % where)
            elif role in FIELD_ROLES and node.getState().contains(self.at.STATE_FOCUSABLE):
                check(name != "", "%s: a %s without a name" % (where, role))
        return texts

    def screenshot(self, name):
        if not self.shots or shutil.which("import") is None:
            return None
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path if os.path.exists(path) else None

    def painted(self, shot, box):
        """Whether the screen shows more than one colour inside `box` (x, y, w, h)."""
        if shot is None or shutil.which("convert") is None:
            return True
        x, y, w, h = box
        out = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                              "-format", "%k", "info:"], capture_output=True, text=True,
                             timeout=30)
        return out.returncode == 0 and int(out.stdout.strip() or "0") > 1

    # ---- Input with real keys and clicks (what a person does; the bus is only read).

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True, timeout=30)

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=30)

    def point_at(self, node, click=False):
        x, y, w, h = self.extents(node)
        command = ["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)]
        if click:
            command += ["click", "1"]
        subprocess.run(command, check=True, timeout=30)

    def focused(self, root):
        for node in self.walk(root):
            if node.getState().contains(self.at.STATE_FOCUSED):
                return node
        return None

    def selected_tab(self, tabs):
        return tabs.querySelection().getSelectedChild(0)

    # ---- Run 1: every window and page read from the bus.

    def run_names(self, executable, runtime):
        self.program = Program(executable, runtime)
        try:
            self.names()
        finally:
            self.program.stop()
            errors = self.program.errors()
            check("is not blocked" not in errors,
                  "the toolkit warned about a signal handler:\n" + errors)
            check("CRITICAL" not in errors,
                  "the toolkit reported a critical error with the bridge on:\n" + errors)

    def names(self):
        check_dialog = wait_for(lambda: self.frame("端末確認中・・・"), 40)
        if check_dialog is None:
            print("program: %r %s" % (self.program.process.poll(), self.program.errors()))
        if check(check_dialog is not None, "the check dialog did not appear on the bus"):
            # Its lines are set by the program at its first tick.
            lines = wait_for(lambda: [n.name for n in self.walk(check_dialog)
                                      if n.getRoleName() == "label" and n.name], 10)
            check(lines, "the check dialog's lines are not on the bus")
            self.audit("check dialog", check_dialog)
        sheet = wait_for(lambda: self.frame("N640設定"), 60)
        if not check(sheet is not None, "the sheet did not appear on the bus"):
            return
        tabs = wait_for(lambda: self.tabs(sheet), 10)
        top = wait_for(lambda: self.page_ready(tabs, 0), 20)
        if not check(top is not None, "the TOP page is not on the bus"):
            return
        self.top_page(top)
        # The two check boxes add the optional tabs.
        for title in ("詳細な設定", "高度な設定"):
            box = next((n for n in self.walk(top) if n.getRoleName() == "check box" and
                        n.name == title), None)
            if check(box is not None, "no check box " + title):
                self.point_at(box, click=True)
                time.sleep(0.3)
        check(wait_for(lambda: tabs.childCount == 10, 10), "the sheet does not show ten tabs")
        for index in list(range(1, tabs.childCount)) + [0]:
            self.page_through_bus(tabs, index)
        self.quit_question(sheet)

    def page_ready(self, tabs, index):
        """The page of tab `index` once it is current, showing and built."""
        tab = tabs.getChildAtIndex(index)
        if self.selected_tab(tabs).getIndexInParent() != index:
            return None
        page = tab.getChildAtIndex(0)
        if page is None or not self.showing(page) or page.childCount == 0:
            return None
        return page

    def top_page(self, top):
        texts = self.audit("TOP", top)
        urls = [t for t in texts if t.startswith("http://")]
        images = [n for n in self.walk(top) if n.getRoleName() == "image"]
        check("KRM-N640" in [i.name for i in images], "the logo reads no text")
        if not check(len(urls) >= 2, "the access URL and the QR code's text: %r" % urls):
            return
        check(urls[0] == urls[1], "the URL %r differs from the QR code's text %r" % tuple(urls[:2]))
        shot = self.screenshot("screen_reader_top")
        if shot and shutil.which("zbarimg"):
            decoded = subprocess.run(["zbarimg", "--quiet", "--raw", shot], capture_output=True,
                                     text=True, timeout=60).stdout.strip()
            check(decoded == urls[0],
                  "the painted QR code holds %r, the bus says %r" % (decoded, urls[0]))

    def page_through_bus(self, tabs, index):
        tab = tabs.getChildAtIndex(index)
        where = "tab %d (%s)" % (index + 1, tab.name)
        tabs.querySelection().selectChild(index)
        page = wait_for(lambda: self.page_ready(tabs, index), 15)
        if not check(page is not None, where + ": not shown after choosing it through the bus"):
            print("frames: %r" % [f.name for f in self.frames()])
            return
        time.sleep(0.3)  # let the toolkit paint what it was told to
        texts = self.audit(where, page)
        self.option_groups(where, page)
        logo = next((n for n in self.walk(page) if n.getRoleName() == "image" and
                     n.name == "KRM-N640"), None)
        if check(logo is not None, where + ": no logo on the bus (the page did not activate?)"):
            shot = self.screenshot("screen_reader_tab%d" % (index + 1))
            check(self.painted(shot, self.extents(logo)), where + ": the page is not painted")
        print("%s: %d texts read" % (where, len(texts)), flush=True)

    def option_groups(self, where, page):
        """Option buttons read as radio buttons, each a member of its whole group."""
        for node in self.walk(page):
            if not self.showing(node):
                continue
            role = node.getRoleName()
            check(not (role == "check box" and node.name in OPTION_NAMES),
                  "%s: the option %r reads as a check box" % (where, node.name))
            if role != "radio button":
                continue
            members = set()
            for relation in node.getRelationSet():
                if relation.getRelationType() == self.at.RELATION_MEMBER_OF:
                    members |= {relation.getTarget(i).name
                                for i in range(relation.getNTargets())}
            expected = next((g for g in OPTION_GROUPS if node.name in g), None)
            check(expected is not None and members == expected,
                  "%s: the option %r is a member of %r" % (where, node.name, sorted(members)))

    def quit_question(self, sheet):
        self.point_at(sheet)
        self.key("Escape")
        question = "終了してよろしいでしょうか？"
        box = wait_for(lambda: next((f for f in self.frames() if f is not None and
                                     f.name == "N640設定" and
                                     any(n.name == question for n in self.walk(f))), None), 10)
        if not check(box is not None, "Escape asked no question (or it cannot be read)"):
            print("frames: %r" % [(f.name, [n.name for n in self.walk(f) if n.getRoleName() ==
                                            "label"]) for f in self.frames() if f is not None])
            return
        texts = self.audit("quit question", box)
        check(question in texts, "the quit question reads %r" % texts)
        buttons = [n.name for n in self.walk(box) if n.getRoleName() == "push button"]
        check("はい" in buttons and "いいえ" in buttons, "the question's buttons: %r" % buttons)
        self.key("Return")  # the default button, No: the sheet stays
        check(wait_for(lambda: not any(n.name == question for f in self.frames() if f is not None
                                       for n in self.walk(f)), 10),
              "the question did not close")
        check(self.program.process.poll() is None, "the program ended after answering No")

    def error_list(self, emptied):
        dialog = wait_for(lambda: self.frame("エラーが発生しました！！"), 15)
        if not check(dialog is not None, "leaving a page with an empty field showed no errors"):
            return
        self.audit("error list", dialog)
        fields = [n for n in self.walk(dialog) if n.getRoleName() == "text"]
        if check(len(fields) == 1, "the error list has %d text fields" % len(fields)):
            check(fields[0].name == "以下に表示された誤りを訂正してください。",
                  "the error list is called %r" % fields[0].name)
            listed = fields[0].queryText().getText(0, -1)
            check("「%s」が空です。" % emptied in listed, "the error list reads %r" % listed)
        self.point_at(dialog)
        self.key("Return")  # "OK"
        check(wait_for(lambda: self.frame("エラーが発生しました！！") is None, 10),
              "the error list did not close")

    # ---- Run 2: the wizard from the keyboard alone.

    def run_keyboard(self, executable, runtime):
        self.program = Program(executable, runtime)
        try:
            self.keyboard()
            check(wait_for(lambda: self.program.process.poll() is not None, 20),
                  "the program did not end after the completion box")
            check(self.program.process.returncode == 0,
                  "exit status %r" % self.program.process.returncode)
        finally:
            self.program.stop()
            errors = self.program.errors()
            check("CRITICAL" not in errors,
                  "the toolkit reported a critical error with the bridge on:\n" + errors)

    def keyboard(self):
        sheet = wait_for(lambda: self.frame("N640設定"), 60)
        if not check(sheet is not None, "the sheet did not appear on the bus"):
            return
        tabs = wait_for(lambda: self.tabs(sheet), 10)
        if not check(wait_for(lambda: self.page_ready(tabs, 0), 20), "no TOP page"):
            return
        # Without a window manager the keyboard goes where the pointer is: no click.
        self.point_at(sheet)
        target = 3  # "メール送信"
        for _ in range(target):
            self.key("ctrl+Next")
        page = wait_for(lambda: self.page_ready(tabs, target), 15)
        if not check(page is not None, "Ctrl+PageDown did not reach tab %d" % (target + 1)):
            return
        field = None
        for _ in range(40):
            self.key("Tab")
            field = wait_for(lambda: self.focused(page), 2)
            if field is not None and field.getState().contains(self.at.STATE_EDITABLE):
                break
        if not check(field is not None and field.getState().contains(self.at.STATE_EDITABLE),
                     "Tab never reached a field of " + tabs.getChildAtIndex(target).name):
            return
        check(field.name in ("メール件名", "送信者名"), "Tab reached the field %r" % field.name)
        # An empty one keeps the page: its error list is read from the bus.
        self.key("ctrl+a", "BackSpace")
        text = field.queryText()
        check(wait_for(lambda: text.getText(0, -1) == "", 5), "the subject was not cleared")
        self.key("ctrl+Next")
        self.error_list(field.name)
        self.type_text("N640")
        typed = wait_for(lambda: "N640" in text.getText(0, -1), 5)
        check(typed, "typing did not reach the field %r" % field.name)
        self.key("ctrl+Next")
        check(wait_for(lambda: self.page_ready(tabs, target + 1), 15),
              "Ctrl+PageDown did not go on to tab %d" % (target + 2))
        self.key("Return")  # the default button, "全データ送信"
        done = wait_for(lambda: self.frame("設定完了"), 60)
        if not check(done is not None, "no completion box: the write did not happen"):
            print("frames: %r" % [f.name for f in self.frames() if f is not None])
            return
        texts = self.audit("completion box", done)
        check("設定を完了しました。ボタンを押すと終了します。" in texts,
              "the completion box reads %r" % texts)
        self.point_at(done)
        self.key("Return")


if __name__ == "__main__":
    sys.exit(main())
