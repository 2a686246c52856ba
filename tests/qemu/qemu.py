"""Boots kernel8.img in QEMU's Raspberry Pi 3 model for end-to-end tests: the serial
port on a pipe, the monitor on a socket for screen dumps."""
import os
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from boot_dtb import device_tree  # noqa: E402

# A wait's timeout counts the seconds of CPU QEMU spent, so that a loaded machine, which
# slows the emulation down, does not fail a test; a guest that waits on nothing (no CPU
# spent) still fails after this many times its timeout in wall-clock seconds.
WALL_FACTOR = 4


def image_path():
    d = os.environ.get("VESK_IMAGE_DIR") or os.path.join(os.environ.get("VESK_SOURCE", "."), "build", "rpi")
    return os.path.join(d, "kernel8.img")


def require_tools():
    for tool in ("qemu-system-aarch64",):
        if not any(os.access(os.path.join(p, tool), os.X_OK) for p in os.environ["PATH"].split(":")):
            sys.exit(f"{tool} is missing: run scripts/setup.sh")
    if not os.path.exists(image_path()):
        sys.exit(f"{image_path()} is missing: run scripts/build.sh")


# The USB test board: QEMU's xlnx-versal-virt with 1 GiB of RAM from 0. The image puts
# its 1280x720 framebuffer (32 bits a pixel) at the top of RAM, 2 MiB aligned.
VERSAL_RAM = 1 << 30
VERSAL_FB = (VERSAL_RAM - 1280 * 720 * 4) & ~((2 << 20) - 1)


class Qemu:
    """The image under QEMU. With `selftests` (the default) it boots with the word that
    lets the console run "selftest NAME"; without it, as a user's machine boots.
    `board` "raspi3b" is the Pi 3 model; "versal" is the USB test board, where QEMU
    makes the device tree (its root compatible chooses the board) and -append gives the
    boot words."""

    def __init__(self, extra_args=(), image=None, selftests=True, board="raspi3b"):
        require_tools()
        self.dir = tempfile.mkdtemp(prefix="vesk-qemu-")
        self.mon_path = os.path.join(self.dir, "mon.sock")
        boot = []
        if board == "versal":
            machine = ["-M", "xlnx-versal-virt", "-m", str(VERSAL_RAM >> 20)]
            if selftests:
                boot = ["-append", "vesk.selftests"]
        else:
            machine = ["-M", board]
            if selftests:
                dtb = os.path.join(self.dir, "boot.dtb")
                with open(dtb, "wb") as f:
                    f.write(device_tree("vesk.selftests"))
                boot = ["-dtb", dtb]
        # One host thread for all emulated cores: an image costs one host core at most.
        args = ["qemu-system-aarch64", *machine, "-accel", "tcg,thread=single",
                "-kernel", image or image_path(), *boot,
                "-display", "none", "-serial", "stdio",
                "-monitor", f"unix:{self.mon_path},server,nowait", *extra_args]
        self.selftests = selftests
        self.board = board
        try:
            self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE)
        except BaseException:
            shutil.rmtree(self.dir, ignore_errors=True)
            raise
        self.out = b""
        self.mon = None

    def read_until(self, text, timeout=240.0):
        """Reads serial output until `text` appears; returns everything read so far."""
        self.read_until_after(0, text, timeout)
        return self.text()

    def boot(self, timeout=240.0):
        """Waits for the console's first prompt; returns the serial text so far. A user's
        boot starts the editor first: its Ctrl+Q (the byte 17) leaves it for the console."""
        if not self.selftests:
            self.read_until("veskos ready\n", timeout)
            self.send(b"\x11")
        return self.read_until("veskos$ ", timeout)

    def command(self, line, timeout=240.0):
        """Types one console line and returns its output, up to the next prompt."""
        start = len(self.text())
        self.send(line + "\r")
        self.read_until_after(start, "\n", timeout)  # the echoed line
        start = self.text().index("\n", start) + 1
        self.read_until_after(start, "veskos$ ", timeout)
        out = self.text()[start:]
        return out[:out.index("veskos$ ")]

    def cpu_seconds(self):
        """The CPU time QEMU has spent so far, all its threads, user and system."""
        try:
            with open(f"/proc/{self.proc.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return 0.0
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def deadline(self, timeout):
        """A function telling whether `timeout` seconds of QEMU's CPU time (or
        WALL_FACTOR times that on the clock) have passed since this call."""
        cpu, wall = self.cpu_seconds() + timeout, time.monotonic() + WALL_FACTOR * timeout
        return lambda: self.cpu_seconds() >= cpu or time.monotonic() >= wall

    def read_until_after(self, start, text, timeout=240.0):
        """Like read_until, for `text` appearing after character `start` of the transcript."""
        passed = self.deadline(timeout)
        while text not in self.text()[start:]:
            if passed():
                raise AssertionError(f"timed out waiting for {text!r}; serial so far:\n{self.text()}")
            r, _, _ = select.select([self.proc.stdout], [], [], 0.5)
            if r:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise AssertionError(f"QEMU ended; serial:\n{self.text()}\n{self.proc.stderr.read().decode()}")
                self.out += chunk

    def selftest(self, name, timeout=240.0):
        """Runs the image's self-test `name`; returns what it printed."""
        start = len(self.text())
        self.send(f"selftest {name}\r")
        self.read_until_after(start, f"selftest {name} done\n", timeout)
        out = self.text()[start:]
        begin = out.index(f"selftest {name}\n") + len(f"selftest {name}\n")
        return out[begin:out.rindex(f"selftest {name} done\n")]

    def text(self):
        return self.out.decode("utf-8", "replace").replace("\r\n", "\n")

    def send(self, text):
        self.proc.stdin.write(text.encode() if isinstance(text, str) else text)
        self.proc.stdin.flush()

    def monitor(self, command):
        if self.mon is None:
            for _ in range(100):
                try:
                    self.mon = socket.socket(socket.AF_UNIX)
                    self.mon.connect(self.mon_path)
                    break
                except OSError:
                    time.sleep(0.05)
            self._mon_read()
        self.mon.sendall(command.encode() + b"\n")
        return self._mon_read()

    def _mon_read(self):
        data = b""
        self.mon.settimeout(60)
        while not data.endswith(b"(qemu) "):
            chunk = self.mon.recv(65536)
            if not chunk:
                raise AssertionError(f"QEMU's monitor closed; it said:\n{data.decode('utf-8', 'replace')}")
            data += chunk
        return data.decode("utf-8", "replace")

    def screendump(self):
        """The screen as (width, height, pixel(x, y) -> (r, g, b)): a PPM screen dump, or
        on the test board, which has no display, its framebuffer's memory."""
        if self.board == "versal":
            return self.framebuffer_dump()
        path = os.path.join(self.dir, "screen.ppm")
        self.monitor(f"screendump {path}")
        for _ in range(100):
            if os.path.exists(path) and os.path.getsize(path) > 0:
                break
            time.sleep(0.05)
        return read_ppm(path)

    def framebuffer_dump(self, width=1280, height=720):
        """The test board's framebuffer read with pmemsave: words 0x00RRGGBB."""
        path = os.path.join(self.dir, "fb.raw")
        if os.path.exists(path):
            os.remove(path)
        size = width * height * 4
        self.monitor(f"pmemsave {VERSAL_FB} {size} \"{path}\"")
        for _ in range(100):
            if os.path.exists(path) and os.path.getsize(path) == size:
                break
            time.sleep(0.05)
        data = open(path, "rb").read()

        def pixel(x, y):
            i = (y * width + x) * 4
            return data[i + 2], data[i + 1], data[i]
        return width, height, pixel

    def close(self):
        # QEMU ends only when told: quit through the monitor, opened for it if no test
        # used it, and wait for the exit (a card image is then written and closed). The
        # monitor stays open until then: QEMU drops a command whose socket has closed.
        asked = False
        if self.proc.poll() is None and hasattr(self, "mon_path"):
            try:
                if self.mon is None:
                    self.monitor("info status")
                self.mon.sendall(b"quit\n")
                asked = True
            except (OSError, AssertionError):
                pass
        if not asked and self.proc.poll() is None:
            self.proc.kill()
        try:
            self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self.mon:
            self.mon.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    assert fields[0] == b"P6", fields
    w, h = int(fields[1]), int(fields[2])
    px = data[pos:pos + w * h * 3]

    def pixel(x, y):
        i = (y * w + x) * 3
        return px[i], px[i + 1], px[i + 2]
    return w, h, pixel


def read_png(path):
    """An 8-bit RGB or RGBA PNG as (width, height, pixel) like read_ppm."""
    import zlib
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line

    def pixel(x, y):
        i = x * bpp
        return tuple(rows[y][i:i + 3])
    return w, h, pixel


def differing_pixels(a, b, most=5):
    """Up to `most` pixels where two (width, height, pixel) pictures differ, as
    (x, y, a's pixel, b's pixel); a size difference is one entry."""
    (aw, ah, ap), (bw, bh, bp) = a, b
    if (aw, ah) != (bw, bh):
        return [("size", (aw, ah), (bw, bh))]
    bad = []
    for y in range(ah):
        for x in range(aw):
            if ap(x, y) != bp(x, y):
                bad.append((x, y, ap(x, y), bp(x, y)))
                if len(bad) >= most:
                    return bad
    return bad


def window_differences(q, want, skip, most=6):
    """Up to `most` pixels where the window centred on the QEMU screen differs from
    `want` (width, height, pixel), leaving out those for which skip(x, y, w, h) holds."""
    w, h, expected = want
    sw, sh, pixel = q.screendump()
    mx, my = (sw - w) // 2, (sh - h) // 2
    bad = []
    for y in range(h):
        for x in range(w):
            if skip(x, y, w, h):
                continue
            if pixel(mx + x, my + y) != expected(x, y):
                bad.append((x, y, pixel(mx + x, my + y), expected(x, y)))
                if len(bad) >= most:
                    return bad
    return bad


def wait_for_window(q, want, skip, timeout=180):
    """Dumps the screen until the window shows `want`; the last differences, empty
    when it did. `timeout` counts as in Qemu.deadline."""
    passed = q.deadline(timeout)
    while True:
        bad = window_differences(q, want, skip)
        if not bad or passed():
            return bad
        time.sleep(2)


def wait_for_window_change(q, want, skip, timeout=180):
    """Dumps the screen until the window no longer shows `want`; whether it changed."""
    passed = q.deadline(timeout)
    while not window_differences(q, want, skip, most=1):
        if passed():
            return False
        time.sleep(0.5)
    return True


def host_report(command, first):
    """Runs the host command build/host/COMMAND; its output from the text `first` on."""
    path = os.path.join(os.environ["VESK_BUILD"], command)
    if not os.path.exists(path):
        sys.exit(f"{path} is missing: run scripts/build.sh")
    out = subprocess.run([path], capture_output=True, check=True).stdout.decode()
    return out[out.index(first):]  # the host's kernel start-up lines come first


def image_report(selftest, first):
    """Boots the image and runs `selftest`; its output from the text `first` on."""
    with Qemu() as q:
        q.read_until("veskos ready\n")
        out = q.selftest(selftest, timeout=300)
    return out[out.index(first):]


def assert_same_lines(host, image):
    """The host's and the image's reports agree line by line; gives the host's lines."""
    host_lines, image_lines = host.splitlines(), image.splitlines()
    for i, (h, m) in enumerate(zip(host_lines, image_lines)):
        assert h == m, f"line {i}: host {h!r} image {m!r}"
    assert len(host_lines) == len(image_lines), (len(host_lines), len(image_lines))
    return host_lines
