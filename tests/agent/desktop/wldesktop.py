# SPDX-License-Identifier: MIT
"""A private Wayland desktop for driving the clipboard agent: sway on its
headless backend (with XWayland), wl-clipboard and xclip for the clipboard,
a private D-Bus session bus and the test notification service, which
reports every notification and presses its buttons on request, and as the
notification-area host chooses items of the agent's tray menu. Used by the
Wayland desktop test and the agent's idle benchmark."""
import glob
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

TOOLS = ["sway", "wl-copy", "wl-paste", "dbus-daemon"]
# For the XWayland part (skipped without them).
X_TOOLS = ["Xwayland", "xclip", "xhost"]
NOBODY = 65534


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def wait_for(check, timeout=15.0, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


class Notifications:
    """The test notification service: its events as they come."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.events = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()
        self.ready = self.next_event(lambda e: e["event"] == "ready", 10) is not None

    def _read(self):
        for line in self.process.stdout:
            self.events.put(json.loads(line))

    def next_event(self, wanted, timeout):
        deadline = time.monotonic() + timeout
        while True:
            try:
                event = self.events.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                return None
            self.seen.append(event)
            if wanted(event):
                return event

    def next_question(self, timeout=5):
        """The next notification with buttons."""
        return self.next_event(lambda e: e["event"] == "notify" and e["actions"], timeout)

    def drain(self):
        while True:
            try:
                self.seen.append(self.events.get_nowait())
            except queue.Empty:
                return

    def press(self, nid, key):
        self.process.stdin.write(f"press {nid} {key}\n")
        self.process.stdin.flush()

    def choose(self, text, timeout=5):
        """Chooses the item of the agent's tray menu whose label holds text,
        as a StatusNotifierItem host does; the menu's labels, or None."""
        self.process.stdin.write(f"menu {text}\n")
        self.process.stdin.flush()
        event = self.next_event(lambda e: e["event"] == "menu", timeout)
        return event if event and event["clicked"] >= 0 else None

    def dismiss(self, nid):
        self.process.stdin.write(f"dismiss {nid}\n")
        self.process.stdin.flush()


class Desktop:
    """sway (headless), a session bus with the notification service, and a
    fresh settings and runtime folder for the agent."""

    def __init__(self, glyphveil, notification_server, xwayland=True):
        self.glyphveil = glyphveil
        self.processes = []
        self.agent = None
        self.home = tempfile.mkdtemp(prefix="glyphveil-wayland-")
        # sway refuses to run as root: it runs as nobody then, in a folder of its own.
        as_root = os.geteuid() == 0
        os.chmod(self.home, 0o755)
        self.sway_run = os.path.join(self.home, "sway")
        os.makedirs(self.sway_run, mode=0o700)
        if as_root:
            os.chown(self.sway_run, NOBODY, NOBODY)
        self.config = os.path.join(self.home, "config")
        self.runtime = os.path.join(self.home, "run")
        os.makedirs(self.config)
        os.makedirs(self.runtime, mode=0o700)
        sway_conf = os.path.join(self.home, "sway.conf")
        with open(sway_conf, "w") as f:
            f.write("xwayland enable\n" if xwayland else "xwayland disable\n")
            f.write("output HEADLESS-1 resolution 1024x768\n")
            if xwayland:
                # XWayland admits its own user only: the test's X programs
                # (root's) are let in before the display is made known.
                admit = "xhost +si:localuser:root > /dev/null && " if as_root else ""
                f.write(f"exec {admit}printenv DISPLAY > {self.sway_run}/display.tmp && "
                        f"mv {self.sway_run}/display.tmp {self.sway_run}/display\n")
        base = {k: v for k, v in os.environ.items()
                if k not in ("WAYLAND_DISPLAY", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                             "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP")}
        sway_env = dict(base, XDG_RUNTIME_DIR=self.sway_run, HOME=self.home,
                        WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        command = ["sway", "-c", sway_conf]
        if as_root:
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command
        self.sway = self._start(command, env=sway_env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        sockets = wait_for(lambda: [p for p in glob.glob(os.path.join(self.sway_run, "wayland-*"))
                                    if not p.endswith(".lock")], 15)
        if not sockets:
            raise RuntimeError("sway did not start")
        self.wayland_display = sockets[0]
        self.x_display = None
        if xwayland:
            path = os.path.join(self.sway_run, "display")
            if wait_for(lambda: os.path.exists(path), 10):
                with open(path) as f:
                    self.x_display = f.read().strip() or None

        bus = os.path.join(self.home, "bus")
        self._start(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}"],
                    env=base, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: os.path.exists(bus), 10):
            raise RuntimeError("dbus-daemon did not start")
        self.env = dict(base, WAYLAND_DISPLAY=self.wayland_display, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CONFIG_HOME=self.config, DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus}")
        self.notifications = Notifications(notification_server, self.env)
        self.processes.append(self.notifications.process)

    def _start(self, command, **kwargs):
        process = subprocess.Popen(command, **kwargs)
        self.processes.append(process)
        return process

    def x_env(self):
        """As an agent on XWayland sees it: a Wayland session whose Wayland
        display it doesn't reach, and the X display."""
        env = {k: v for k, v in self.env.items() if k != "WAYLAND_DISPLAY"}
        env.update(DISPLAY=self.x_display, XDG_SESSION_TYPE="wayland")
        return env

    def run(self, *args, env=None, timeout=15, input_bytes=None):
        return subprocess.run(list(args), env=env or self.env, capture_output=True, timeout=timeout,
                              input=input_bytes)

    def start_agent(self, env=None):
        self.agent = self._start([self.glyphveil, "/B"], env=env or self.env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        socket = os.path.join(self.runtime, "Tessaron.FrmAgent")
        return wait_for(lambda: os.path.exists(socket) or self.agent.poll() is not None) and \
            self.agent.poll() is None

    # ---- clipboard ---------------------------------------------------------

    def copy(self, data):
        """wl-copy serves the text from the background until another takes it
        (so its output goes nowhere: a pipe would stay open)."""
        subprocess.run(["wl-copy"], input=data, env=self.env, timeout=10, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def paste(self):
        r = self.run("wl-paste", "--no-newline", timeout=10)
        return r.stdout if r.returncode == 0 else None

    def x_copy(self, data):
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=data, env=self.x_env(),
                       timeout=10, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def x_paste(self):
        r = self.run("xclip", "-selection", "clipboard", "-o", env=self.x_env(), timeout=10)
        return r.stdout if r.returncode == 0 else None

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        # wl-copy and xclip keep serving in the background until the display goes.
        shutil.rmtree(self.home, ignore_errors=True)
