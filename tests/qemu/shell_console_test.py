"""Types console commands into the booted image over the serial port and compares the
transcript line by line; checks the setup form on a screen dump."""
import os
import re
import time
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402
from screen import read_text, rgb  # noqa: E402

HELP = ("commands: help, apps, <app name>, setup, uptime, board, usb, wifi, net, dhcp, curl <url>, "
        "veskfu install <name>, sd [format], ls [path], cat <file>, hdmiaudio [0|1], "
        "vesk run <file> [args] | eval <src> | demo | list, echo <text>")

# (line typed, expected output lines; a compiled pattern matches a whole line)
SESSION = [
    ("help", [HELP]),
    ("board", ["Raspberry Pi 3 (BCM2837, Cortex-A53)"]),
    ("uptime", [re.compile(r"uptime: \d+s")]),
    ("echo hello  VeskOS", ["hello  VeskOS"]),
    ("apps", ["built-in apps:"]),
    # No RP1 on this board: the first network use says so, later ones answer at once.
    ("net", ["eth: not initialised", "net: ip 0.0.0.0  gateway 0.0.0.0"]),
    ("dhcp", ["eth: no RP1 (the wired port is a Pi 5 feature)"]),
    ("dhcp", []),
    ("curl http://10.0.0.1/", ["[http] no network: the wired port is not up", "HTTP 0", ""]),
    # The Pi 5 devices refuse on this board, each with its own line.
    ("usb", ["usb: RP1/xHCI host is Pi 5 only (this board has no RP1)"]),
    ("wifi", ["wifi: this probe is for the Raspberry Pi 5 (CYW43455 on BCM2712 SDIO2)"]),
    ("hdmiaudio", ["HDMI audio: this driver is for the Raspberry Pi 5 (BCM2712)"]),
    ("hdmiaudio 1", ["HDMI audio: this driver is for the Raspberry Pi 5 (BCM2712)"]),
    ("ls", ["3D Models/", "Documents/", "Graphics/", "Music/", "Photos/", "Programs/", "Scripts/", "Videos/"]),
    ("ls Graphics", ["gfx.vesk  1795", "spiral.vesk  1429", "vesk-badge.svg  221"]),
    ("cat Scripts/hello.vesk", ["// A Vesk script -- open it from Files, or `vesk run` it from the console.",
                                "bind main = do {", '    println("Hello from VeskOS!")',
                                '    println("2 + 2 = ", 2 + 2)', "}", ""]),
    ("cat missing.txt", ["cat: no such file",
                         "cat: no SD card is mounted -- `sd` mounts it; until then only the image's own files are here"]),
    ("vesk list", ["home/vesk/Scripts/fib.vesk", "home/vesk/Graphics/spiral.vesk",
                   "home/vesk/Graphics/gfx.vesk", "home/vesk/Scripts/hello.vesk"]),
    ("vesk demo", ["vesk running in VeskOS", "sq(9) = 81   6 * 7 = 42",
                   "list [3, 1, 4, 1, 5, 9]  len 6  xs[2] = 4", "Vesk OS has 7 chars, upper VESK OS",
                   "fib(0) = 0", "fib(3) = 2", "fib(6) = 8", "fib(9) = 34", "fib(12) = 144", "fib(15) = 610",
                   "sum 0..9 = 45", "x is big"]),
    # A runaway program ends with its own error; the system and the next program go on.
    ('vesk eval bind main = do { bind s = "x" while true { bind s = s + s } }', ["vesk: out of memory"]),
    ('vesk eval bind main = do { bind s = "xy" while true { bind s = str_replace(s, "x", "xx") } }',
     ["vesk: out of memory"]),
    ("vesk eval bind main = do { print(6 * 7) }", ["42"]),
    ("vesk run home/vesk/Scripts/hello.vesk", ["Hello from VeskOS!", "2 + 2 = 4"]),
    ("Help", ["unknown command: Help"]),
]


def matches(got, want):
    return want.fullmatch(got) is not None if isinstance(want, re.Pattern) else got == want


with Qemu() as q:
    q.boot()
    for line, want in SESSION:
        got = q.command(line).split("\n")[:-1]
        assert len(got) == len(want) and all(matches(g, w) for g, w in zip(got, want)), (line, got, want)

    # Ctrl-C ends a program that never stops; the prompt comes back and the next one runs.
    # The program says when it is in its loop, and only then is Ctrl-C typed.
    start = len(q.text())
    q.send('vesk eval bind main = do { print("spinning") while true { } }\r')
    q.read_until_after(start, "\nspinning\n")
    q.send("\x03")
    q.read_until_after(start, "vesk: interrupted\nveskos$ ", 60)
    out = q.command("vesk eval bind main = do { print(6 * 7) }")
    assert out == "42\n", repr(out)

    # Editing: backspace erases on the line and on the terminal.
    out = q.command("echo ab\x7fc")
    assert out == "ac\n", repr(out)

    # The setup form takes the screen; Escape alone closes it. The form is drawn while the
    # screen is read, so the reads repeat until one sees it whole.
    q.send("setup\r")

    def form_seen(w, h, pixel):
        mx, my = w // 48, h // 48
        return [
            read_text(pixel, mx + 16, my + 15, 12, rgb(0xFFFFFF), 2) == "VeskOS Setup",
            read_text(pixel, mx + 40, my + 104, 8, rgb(0xFFFFFF)) == "Language",  # the selected row
            read_text(pixel, mx + 330, my + 104, 7, rgb(0xFFFFFF)) == "English",
            read_text(pixel, mx + 40, my + 134, 9, rgb(0xC8D0E0)) == "Time zone",
            pixel(mx + 20, my + 104 - 5) == rgb(0x1A1730),
            pixel(mx + (w - 2 * mx - 180) // 2, my + 356) == rgb(0x333344),  # Apply, not selected
        ]

    passed = q.deadline(60)
    seen = form_seen(*q.screendump())
    while not all(seen) and not passed():
        time.sleep(0.2)
        seen = form_seen(*q.screendump())
    assert all(seen), f"setup form checks (title, Language, English, Time zone, row, Apply): {seen}"
    q.send("\x1b")
    q.read_until("setup closed.\n")
    out = q.command("echo back")
    assert out == "back\n", repr(out)
print("1 passed, 0 failed")
