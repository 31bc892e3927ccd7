# SPDX-License-Identifier: MIT
"""A private X desktop for driving the clipboard agent: Xvfb, a tray host
(trayer), xclip for the clipboard, xdotool for windows, clicks and keys, and
xwd for pictures. Used by the desktop test and the agent benchmark."""
import os
import shutil
import subprocess
import tempfile
import time

TOOLS = ["Xvfb", "xclip", "xdotool", "trayer"]


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def wait_for(check, timeout=15.0, step=0.02):
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(step)


class Desktop:
    """Xvfb with a tray host, and a fresh settings and runtime folder."""

    def __init__(self, glyphveil, width=1024, height=768):
        self.glyphveil = glyphveil
        self.home = tempfile.mkdtemp(prefix="glyphveil-desktop-")
        self.config = os.path.join(self.home, "config")
        self.runtime = os.path.join(self.home, "run")
        os.makedirs(self.config)
        os.makedirs(self.runtime, mode=0o700)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-dpi", "96", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                     "XDG_SESSION_TYPE"):
            self.env.pop(name, None)
        self.env.update(DISPLAY=":" + number, XDG_CONFIG_HOME=self.config,
                        XDG_RUNTIME_DIR=self.runtime)
        self.processes = []
        self.agent = None

    def run(self, *args, timeout=15, input_text=None):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                              timeout=timeout, input=input_text)

    def start_tray(self):
        tray = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
             "--width", "120", "--heighttype", "pixel", "--height", "28",
             "--transparent", "false", "--SetDockType", "true"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(tray)
        return wait_for(lambda: self.find_windows(cls="trayer"), timeout=10)

    def start_agent(self, *extra):
        self.agent = subprocess.Popen([self.glyphveil, "/B", *extra], env=self.env,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.processes.append(self.agent)
        socket = os.path.join(self.runtime, "Tessaron.FrmAgent")
        return wait_for(lambda: os.path.exists(socket) or self.agent.poll() is not None) and \
            self.agent.poll() is None

    # ---- clipboard ---------------------------------------------------------

    def copy(self, text):
        # xclip keeps serving the selection from the background until another
        # program takes it.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True,
                       env=self.env, timeout=10, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def paste(self):
        r = self.run("xclip", "-selection", "clipboard", "-o", timeout=10)
        return r.stdout if r.returncode == 0 else None

    # ---- windows -----------------------------------------------------------

    def find_windows(self, name=None, cls=None, visible=True):
        args = ["xdotool", "search"]
        if visible:
            args.append("--onlyvisible")
        if name is not None:
            args += ["--name", name]
        else:
            args += ["--class", cls]
        r = self.run(*args)
        return [int(w) for w in r.stdout.split()]

    def geometry(self, window):
        r = self.run("xdotool", "getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=", 1) for line in r.stdout.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(self, x, y, button=1):
        # --sync waits for the pointer to move: start from elsewhere.
        self.run("xdotool", "mousemove", str(x // 2), str(y // 2))
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "50", *keys)

    def tray_icon(self):
        """The agent's icon inside the tray host: a small visible window of
        the program's class."""
        for window in self.find_windows(cls="glyphveil"):
            x, y, w, h = self.geometry(window)
            if 0 < w <= 64 and 0 < h <= 64:
                return window, (x, y, w, h)
        return None

    def screenshot(self, grab_tool, path, box):
        """The screen region box = (x, y, w, h) as a PNG."""
        x, y, w, h = box
        subprocess.run([grab_tool, path, str(max(0, x)), str(max(0, y)), str(w), str(h)],
                       env=dict(self.env, QT_QPA_PLATFORM="xcb"), timeout=20, check=True)

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        self.xvfb.terminate()
        try:
            self.xvfb.wait(5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()
        shutil.rmtree(self.home, ignore_errors=True)
