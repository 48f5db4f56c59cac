"""Velmora's window on a real X desktop.

Starts Xvfb, openbox, the accessibility bus and the program, drives the program
with real X input through xdotool and reads what its boxes show through AT-SPI,
the way a screen reader does. Prints one PASS or FAIL line per check and exits
non-zero when any failed. Run it through tools/desktop-test, which gives it a
private D-Bus session:
    /usr/bin/python3 tools/desktop/window_check.py path/to/velmora
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 4.0  # seconds for anything that should happen at once
START_WAIT = 20.0  # seconds for a program to start
MM_PER_INCH = 25.4


class Failure(Exception):
    pass


stopped = False  # set by SIGTERM, which may arrive where an exception is swallowed


def stop(*_):
    global stopped
    stopped = True
    raise SystemExit("desktop-test: stopped")


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=WAIT).stdout


def xdotool(*args):
    run("xdotool", *map(str, args))


def wait_for(what, probe, timeout=WAIT):
    """Calls probe until it returns something true and returns that."""
    end = time.monotonic() + timeout
    while True:
        if stopped:
            raise SystemExit("desktop-test: stopped")
        for process in essential:
            if process.poll() is not None:
                raise Failure(f"{process.args[0]} exited with status {process.returncode}")
        pump()
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure(f"{what} (waited {timeout:g} s)")
        time.sleep(0.05)


# ---- the desktop -----------------------------------------------------------

processes = []
essential = []  # the desktop and the program: none of them may stop during the checks


def start(args, log, is_essential=True, **options):
    process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                               **options)
    processes.append(process)
    if is_essential:
        essential.append(process)
    return process


def stop_all():
    """Stops every process started here, the last started first."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def start_desktop(workdir, log):
    """Starts Xvfb on a free display, openbox and the accessibility bus."""
    for name in ("XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                 "XDG_STATE_HOME"):
        os.environ[name] = os.path.join(workdir, name.lower())
        os.makedirs(os.environ[name], mode=0o700)
    for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
        os.environ.pop(name, None)

    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
           "-nolisten", "tcp", "-noreset"], log, pass_fds=[write_end])
    os.close(write_end)
    # Xvfb writes the display's number once it accepts clients. The pipe stays
    # open: Xvfb stops if it cannot write all of it.
    display = b""
    end = time.monotonic() + START_WAIT
    while not display.endswith(b"\n"):
        if not select.select([read_end], [], [], max(0, end - time.monotonic()))[0]:
            raise Failure("Xvfb did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise Failure("Xvfb did not start")
        display += chunk
    os.environ["DISPLAY"] = ":" + display.decode().strip()

    start(["openbox"], log)
    wait_for("openbox did not start", lambda: "window id" in root_property("_NET_SUPPORTING_WM_CHECK"),
             START_WAIT)
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], log)
    wait_for("the accessibility bus did not start", lambda: "unix:" in root_property("AT_SPI_BUS"),
             START_WAIT)


def root_property(name):
    return subprocess.run(["xprop", "-root", name], capture_output=True, text=True,
                          timeout=WAIT).stdout


def start_velmora(binary, log):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", LC_ALL="C.UTF-8", LANG="C.UTF-8", LANGUAGE="")
    process = start([binary], log, env=env)

    def app():
        for candidate in pyatspi.Registry.getDesktop(0):
            if candidate is not None and candidate.name == "Velmora" and candidate.childCount:
                return candidate
        return None

    return process, wait_for("velmora did not show on the accessibility bus", app, START_WAIT)


pump = lambda: None  # replaced once the accessibility bus is up
pyatspi = None


def connect_accessibility():
    """Imports pyatspi once the bus is up and listens for menus that open."""
    global pyatspi, pump
    import pyatspi as module
    from gi.repository import GLib

    pyatspi = module
    context = GLib.MainContext.default()

    def pump_events():
        while context.iteration(False):
            pass

    pump = pump_events
    menus = []

    def on_showing(event):
        try:
            if event.detail1 and event.source.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU):
                menus.append(event.source)
        except Exception:  # the menu may be gone already
            pass

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    return menus


# ---- X windows -------------------------------------------------------------

def geometry(window):
    """Absolute x, y, width and height of an X window."""
    out = run("xwininfo", "-id", str(window))
    field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def frame_of(window):
    """The window manager's frame around a client window."""
    out = run("xwininfo", "-id", str(window), "-tree")
    parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
    root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
    if parent == root:
        raise Failure("the window manager did not frame the window")
    return parent


def clients():
    """The client windows that the window manager manages."""
    return [int(window, 16) for window in
            re.findall(r"0x[0-9a-f]+", root_property("_NET_CLIENT_LIST"))]


def client_named(name):
    def find():
        for window in clients():
            if subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                              text=True, timeout=WAIT).stdout.strip() == name:
                return window
        return None
    return wait_for(f"no window named {name!r} appeared", find, START_WAIT)


def active_window():
    return int(subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                              timeout=WAIT).stdout.strip() or 0)


def click_title_bar(client, what):
    frame = frame_of(client)
    fx, fy, fw, _ = geometry(frame)
    cy = geometry(client)[1]
    if cy - fy < 8:
        raise Failure(f"{what} has no title bar")
    x, y = fx + fw // 2, fy + (cy - fy) // 2
    xdotool("mousemove", x, y)
    under = int(re.search(r"window:(\d+)", run("xdotool", "getmouselocation")).group(1))
    if under != frame:
        raise Failure(f"{what}'s title bar at {x},{y} is covered by another window")
    xdotool("click", 1)
    wait_for(f"a click on {what}'s title bar did not activate it", lambda: active_window() == client)


# ---- the window's boxes ----------------------------------------------------

class Window:
    def __init__(self, app, client):
        self.app = app
        self.client = client
        self.boxes = {}
        self._collect(app)

    def _collect(self, node):
        for child in node:
            if child is None:
                continue
            if child.getRole() == pyatspi.ROLE_TEXT:
                self.boxes[child.name] = child
            else:
                self._collect(child)

    def box(self, name):
        if name not in self.boxes:
            raise Failure(f"no box named {name!r}")
        return self.boxes[name]

    def text(self, name):
        return self.box(name).queryText().getText(0, -1)

    def centre(self, name):
        e = self.box(name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x + e.width // 2, e.y + e.height // 2

    def click(self, name, button=1):
        x, y = self.centre(name)
        xdotool("mousemove", x, y, "click", button)

    def focus(self, name):
        """Clicks into a box and waits until it has the focus."""
        self.click(name)
        wait_for(f"{name} did not take the focus on a click",
                 lambda: self.box(name).getState().contains(pyatspi.STATE_FOCUSED))

    def expect(self, expected):
        """Waits until the boxes read as expected; reports what they read otherwise."""
        seen = {}

        def matches():
            seen.update((name, self.text(name)) for name in expected)
            return seen == expected
        try:
            wait_for("", matches)
        except Failure:
            raise Failure(", ".join(f"{name} reads {seen[name]!r} (expected {want!r})"
                                    for name, want in expected.items())) from None


def three_decimals(value):
    return f"{value:.3f}"


def type_text(text):
    xdotool("type", "--delay", 40, text)


# ---- the checks ------------------------------------------------------------

def check_frame_position(window):
    area = [int(v) for v in re.findall(r"\d+", root_property("_NET_WORKAREA").split("=")[1])[:2]]
    frame = frame_of(window.client)
    seen = []

    def at_corner():
        seen[:] = geometry(frame)
        return seen[:2] == area
    try:
        wait_for("", at_corner)
    except Failure:
        raise Failure(f"the frame stands at {seen[0]},{seen[1]} ({seen[2]}x{seen[3]}), the "
                      f"available area starts at {area[0]},{area[1]}") from None


def check_icon(window):
    """The window manager gets the program's icon at the sizes it shows windows
    at (the icon reads its pictures only once the platform asks for them)."""
    out = run("xprop", "-id", str(window.client), "_NET_WM_ICON")
    sizes = {int(width) for width, height in re.findall(r"Icon \((\d+) x (\d+)\)", out)
             if width == height}
    missing = sorted({16, 24, 32, 48, 64} - sizes)
    if missing:
        raise Failure(f"_NET_WM_ICON lacks the sizes {missing}; it has {sorted(sizes)}")


def check_position_known(window, menus):
    cx, cy, _, _ = geometry(window.client)
    top = next(child for child in window.app if child is not None and child.name == "Velmora")
    e = top.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (e.x, e.y) != (cx, cy):
        raise Failure(f"the program puts its window at {e.x},{e.y}, the X server at {cx},{cy}")
    name = "Feet, line 1"
    x, y = window.centre(name)
    del menus[:]
    xdotool("mousemove", x, y, "click", 3)
    menu = wait_for(f"a right click in {name} opened no menu", lambda: menus and menus[-1])
    try:
        m = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if abs(m.x - x) > 3 or abs(m.y - y) > 3:
            raise Failure(f"right click at {x},{y}; the menu opened at {m.x},{m.y}")
        if not window.box(name).getState().contains(pyatspi.STATE_FOCUSED):
            raise Failure(f"the right click at {x},{y} did not land in {name}")
    finally:
        close_menu(menu)


def close_menu(menu):
    xdotool("key", "Escape")
    wait_for("the menu did not close", lambda: not showing(menu))


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # gone
        return False


def check_switching(window, line, come_back):
    mm, inches = f"Millimetres, line {line}", f"Inches, line {line}"
    window.focus(mm)
    type_text("25.")
    window.expect({mm: "25."})
    other = start(["xmessage", "-center", "other program"], subprocess.DEVNULL, is_essential=False)
    message = None
    try:
        message = client_named("xmessage")
        click_title_bar(message, "the other program")
        come_back()
        wait_for("Velmora did not become active again", lambda: active_window() == window.client)
        type_text("4")
        window.expect({mm: "25.4", inches: three_decimals(25.4 / MM_PER_INCH)})
    finally:
        other.terminate()
        other.wait(timeout=WAIT)
        if message is not None:
            wait_for("the other program's window stayed", lambda: message not in clients())


def check_click_that_moves(window):
    mm, inches, feet = "Millimetres, line 2", "Inches, line 2", "Feet, line 2"
    window.focus(mm)
    type_text("12.5")
    window.expect({mm: "12.5"})
    window.focus(feet)
    x, y = window.centre(mm)
    xdotool("mousemove", x, y, "mousedown", 1)
    xdotool("mousemove", x + 3, y)
    xdotool("mouseup", 1)
    type_text("7")
    window.expect({mm: "7", inches: three_decimals(7 / MM_PER_INCH)})


def showing_boxes(app):
    """The text boxes on screen by name, as a screen reader finds them now."""
    boxes = {}

    def walk(node):
        for child in node:
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.getRole() == pyatspi.ROLE_TEXT:
                boxes[child.name] = child
            elif child.childCount:
                walk(child)
    walk(app)
    return boxes


def check_lines_beyond_the_screen(window):
    """Lines added past the bottom of the screen scroll into view: Ctrl+L takes
    the focus to each new line, where typing goes on, Ctrl+Home back to the
    first, Down walks to them, and a screen reader reads each box by its
    line."""
    window.focus("Millimetres, line 5")
    for _ in range(40):
        xdotool("key", "ctrl+l")

    def focused_on_screen(name):
        def check():
            box = showing_boxes(window.app).get(name)
            if box is None or not box.getState().contains(pyatspi.STATE_FOCUSED):
                return None
            e = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            x, y, width, height = geometry(window.client)
            return box if y <= e.y and e.y + e.height <= y + height else None
        return check
    last = "Millimetres, line 46"
    typing = wait_for(f"{last} did not take the focus in view", focused_on_screen(last))
    # What is typed next goes into that new line, in view.
    type_text("12")
    wait_for(f"typing after Ctrl+L did not reach {last}",
             lambda: typing.queryText().getText(0, -1) == "12")
    xdotool("key", "ctrl+Home")
    first = "Millimetres, line 1"
    wait_for(f"{first} did not take the focus in view", focused_on_screen(first))
    xdotool("key", *(["Down"] * 44))
    name = "Millimetres, line 45"
    box = wait_for(f"{name} did not take the focus in view", focused_on_screen(name))
    type_text("25.4")
    inches = "Inches, line 45"
    wait_for(f"{inches} does not read 1.000",
             lambda: box.queryText().getText(0, -1) == "25.4" and
             showing_boxes(window.app)[inches].queryText().getText(0, -1) == "1.000")


def check_maximised(window):
    """Maximised by a double click on its title bar, the window fills the
    screen: the notes take the width, and lines fill the height down to the
    window's bottom, each read by its line; restored, it keeps them all."""
    frame = frame_of(window.client)
    fx, fy, fw, _ = geometry(frame)
    cy = geometry(window.client)[1]
    xdotool("mousemove", fx + fw // 2, fy + (cy - fy) // 2, "click", "--repeat", 2, "--delay", 80, 1)
    screen_width = int(re.search(r"dimensions:\s+(\d+)x", run("xdpyinfo")).group(1))
    wait_for("the window did not take the screen's width",
             lambda: geometry(window.client)[2] >= screen_width - 10)

    def filled():
        x, y, width, height = geometry(window.client)
        notes = {}
        for name, box in showing_boxes(window.app).items():
            found = re.fullmatch(r"Information, line (\d+)", name)
            if found:
                notes[int(found.group(1))] = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if not notes:
            return None
        last = notes[max(notes)]
        first = notes[min(notes)]
        # The notes reach across to the right edge, and the last line in view
        # stands within two lines of the window's bottom (the status bar).
        if first.width < width // 3 or last.y + last.height < y + height - 3 * 32:
            return None
        return max(notes)
    lines = wait_for("the maximised window's sheet did not fill the screen", filled)
    if lines < 20:
        raise Failure(f"only {lines} lines fill the maximised window")
    xdotool("mousemove", fx + fw // 2, fy + (cy - fy) // 2, "click", "--repeat", 2, "--delay", 80, 1)
    wait_for("the window did not come back from maximised",
             lambda: geometry(window.client)[2] < screen_width - 100)


def check_compare_scales(window):
    """F4 opens Compare Scales beside the sheet: a table a screen reader reads
    with the focused line at every scale; F4 again closes it."""
    window.click("Millimetres, line 3")
    xdotool("key", "ctrl+a")
    type_text("1000")

    def table():
        found = []

        def walk(node):
            for child in node:
                if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                if child.getRole() == pyatspi.ROLE_TABLE:
                    found.append(child)
                elif child.childCount:
                    walk(child)
        walk(window.app)
        return found[0] if found else None

    xdotool("key", "F4")
    shown = wait_for("F4 did not open Compare Scales", table)
    cells = shown.queryTable()

    def ho_row():
        for row in range(cells.nRows):
            if cells.getAccessibleAt(row, 1).name == "1:87.1":
                return [cells.getAccessibleAt(row, column).name for column in range(cells.nColumns)]
        return None
    row = wait_for("Compare Scales has no HO row", ho_row)
    if row[2] != "11.481" or not row[4].startswith("183.70%"):
        raise Failure(f"the HO row reads {row}")
    xdotool("key", "F4")
    wait_for("F4 did not close Compare Scales", lambda: table() is None)


def check_menu_delete(window, menus):
    mm, inches = "Millimetres, line 3", "Inches, line 3"
    window.focus(mm)
    type_text("25.4")
    window.expect({mm: "25.4"})
    xdotool("key", "End", "shift+Left")
    text = window.box(mm).queryText()
    wait_for("Shift+Left did not select the last character",
             lambda: text.getNSelections() == 1 and tuple(text.getSelection(0)) == (3, 4))
    del menus[:]
    window.click(mm, button=3)
    menu = wait_for(f"a right click in {mm} opened no menu", lambda: menus and menus[-1])
    try:
        items = {re.sub(r"\t.*", "", item.name).replace("&", ""): item for item in menu}
        if "Delete" not in items:
            raise Failure(f"the menu has no Delete: {sorted(items)}")
        delete = items["Delete"]
        if not delete.getState().contains(pyatspi.STATE_ENABLED):
            raise Failure("Delete is disabled in the menu")
        e = delete.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", e.x + e.width // 2, e.y + e.height // 2, "click", 1)
        wait_for("the menu did not close after Delete", lambda: not showing(menu))
    finally:
        if showing(menu):
            close_menu(menu)
    window.expect({mm: "25.", inches: three_decimals(25 / MM_PER_INCH)})


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: window_check.py path/to/velmora")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        sys.exit("window_check.py needs a private D-Bus session: run tools/desktop-test")
    signal.signal(signal.SIGTERM, stop)

    with tempfile.TemporaryDirectory(prefix="velmora-desktop-") as workdir:
        log_path = os.path.join(workdir, "log")
        results = []
        show_log = False
        velmora = None
        with open(log_path, "w") as log:
            try:
                start_desktop(workdir, log)
                menus = connect_accessibility()
                velmora, app = start_velmora(sys.argv[1], log)
                window = Window(app, client_named("Velmora"))
                back_by_click = lambda: click_title_bar(window.client, "Velmora")
                back_by_keys = lambda: xdotool("key", "alt+Tab")
                checks = [
                    ("start-up: the frame opens at the top-left of the available area",
                     lambda: check_frame_position(window)),
                    ("start-up: the window manager has the icon at every size it shows",
                     lambda: check_icon(window)),
                    ("start-up: the program knows where its window is (a menu opens at the pointer)",
                     lambda: check_position_known(window, menus)),
                    ("switching to another window and back by its title bar keeps the typing",
                     lambda: check_switching(window, 1, back_by_click)),
                    ("switching to another window and back by Alt+Tab keeps the typing",
                     lambda: check_switching(window, 4, back_by_keys)),
                    ("a click that moves a little selects the box's text",
                     lambda: check_click_that_moves(window)),
                    ("Delete in the context menu removes only the selection",
                     lambda: check_menu_delete(window, menus)),
                    ("lines beyond the screen scroll into view and read by their line",
                     lambda: check_lines_beyond_the_screen(window)),
                    ("F4 opens Compare Scales, a table a screen reader reads, and closes it",
                     lambda: check_compare_scales(window)),
                    ("maximised, the sheet fills the screen with lines and the notes take the width",
                     lambda: check_maximised(window)),
                ]
                for title, check in checks:
                    if stopped:
                        raise SystemExit("desktop-test: stopped")
                    try:
                        check()
                        results.append(True)
                        print(f"PASS  {title}", flush=True)
                    except Exception as failure:  # a failed command or bus call fails the check too
                        results.append(False)
                        why = failure if isinstance(failure, Failure) else repr(failure)
                        print(f"FAIL  {title}\n      {why}", flush=True)
            except Failure as failure:
                print(f"FAIL  starting the desktop and the program\n      {failure}", flush=True)
                results.append(False)
                show_log = True
            finally:
                if velmora is not None and velmora.poll() is not None:
                    print(f"velmora stopped with status {velmora.returncode}", flush=True)
                    results.append(False)
                    show_log = True
                stop_all()
        if show_log:
            with open(log_path) as log:
                lines = log.read().splitlines()
            print("--- the last lines that Xvfb, openbox, the accessibility bus and velmora wrote:")
            print("\n".join(lines[-25:]))
    print(f"desktop: {results.count(True)} passed, {results.count(False)} failed")
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
