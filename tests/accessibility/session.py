"""A desktop session of its own for one test: Xvfb, a session D-Bus with the AT-SPI bus,
openbox, and the program on a prefix of its own. Every wait polls with a bounded deadline."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE
DEADLINE = 60.0


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None and not os.path.exists(tool):
            skip(tool + " is not installed")


# What every session needs: the display, the buses and the window manager.
DESKTOP = ("Xvfb", "dbus-launch", "dbus-send", "openbox", "xdotool",
           "/usr/libexec/at-spi-bus-launcher")


def need_orca():
    """Skips unless a session with Orca can run: Orca runs under /usr/bin/python3."""
    if not os.path.exists("/usr/bin/python3"):
        skip("no /usr/bin/python3 for Orca")
    need(*DESKTOP, "orca")


def wait_for(what, test, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def dos_prefix(root, files):
    """A prefix with C:\\WINDOWS holding files (name -> bytes)."""
    prefix = os.path.join(root, "prefix")
    windows = os.path.join(prefix, "drive_c", "WINDOWS")
    os.makedirs(windows)
    os.makedirs(os.path.join(prefix, "dosdevices"))
    os.symlink("../drive_c", os.path.join(prefix, "dosdevices", "c:"))
    for name, data in files.items():
        with open(os.path.join(windows, name), "wb") as f:
            f.write(data)
    return prefix


class Session:
    """Use with `with`; children end with the session."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="quintl-a11y-")
        os.chmod(self.root, 0o700)
        self.children = []
        self.env = dict(os.environ)
        for var in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                    "QT_QPA_PLATFORM"):
            self.env.pop(var, None)
        runtime = os.path.join(self.root, "run")
        os.makedirs(runtime, mode=0o700)
        home = os.path.join(self.root, "home")
        os.makedirs(home)
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        GTK_A11Y="atspi", NO_AT_BRIDGE="0")

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def spawn(self, argv, log=None, env=None):
        out = open(os.path.join(self.root, log), "wb") if log else subprocess.DEVNULL
        child = subprocess.Popen(argv, env=env or self.env, stdout=out, stderr=subprocess.STDOUT,
                                 start_new_session=True)
        self.children.append(child)
        return child

    def _start(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self.children.append(xvfb)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE
        while not number.endswith(b"\n"):
            if time.monotonic() > end:
                raise AssertionError("Xvfb gave no display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise AssertionError("Xvfb ended")
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        bus = subprocess.run(["dbus-launch", "--sh-syntax"], env=self.env, capture_output=True,
                             text=True, check=True, timeout=DEADLINE)
        for line in bus.stdout.splitlines():
            if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
                self.env["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].strip("';")
            if line.startswith("DBUS_SESSION_BUS_PID="):
                self.bus_pid = int(line.split("=", 1)[1].strip("';"))
        # The AT-SPI bus comes up on the session bus; the registry with it.
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "atspi.log")
        wait_for("the AT-SPI bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0)
        self.set_a11y_enabled()
        self.spawn(["openbox", "--sm-disable"], "openbox.log")

    def set_a11y_enabled(self):
        for prop in ("IsEnabled", "ScreenReaderEnabled"):
            subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                            "string:" + prop, "variant:boolean:true"], env=self.env,
                           capture_output=True, timeout=DEADLINE)

    def start_program(self, exe, prefix, args=()):
        env = dict(self.env, QUINTELL_PREFIX=prefix, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        return self.spawn([exe, *args], "program.log", env=env)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=DEADLINE,
                       capture_output=True)

    def open_list(self):
        """Alt+Down, a key at a time: xdotool's "alt+Down" lets Alt go before Down, and under
        load the program may then see Alt pressed and released alone, which opens its menu."""
        self.xdotool("keydown", "alt")
        time.sleep(0.15)
        self.xdotool("key", "Down")
        time.sleep(0.15)
        self.xdotool("keyup", "alt")

    def window_id(self, name):
        def find():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               env=self.env, capture_output=True, text=True)
            ids = r.stdout.split()
            return ids[0] if ids else None
        return wait_for("a window named " + name, find)

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                try:
                    os.killpg(child.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for child in reversed(self.children):
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(child.pid, signal.SIGKILL)
                child.wait()
        if getattr(self, "bus_pid", None):
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if os.environ.get("QUINTL_KEEP_SESSION"):
            print("session kept in " + self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)
