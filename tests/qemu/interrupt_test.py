"""Ctrl-C reaches a console run while it waits: a sleep loop, a printer that ticks every
half second, a frame loop that sleeps between frames, a file dialog. Each program says
when it has started waiting; Ctrl-C then gives "interrupted" and the prompt within a
short bounded wait (the old behaviour took tens of seconds, or never came), and the
ticking printer has ticked at most once more. The console then runs a line whole. At
the prompt, Ctrl-C drops the line being typed and gives a fresh prompt."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from qemu import Qemu  # noqa: E402

# (name, the program's body, what it prints once it waits)
PROGRAMS = [
    ("sleep loop", 'print("asleep") while true { sleep_ms(100) }', "asleep\n"),
    ("ticking printer", 'while true { print("tick") sleep_ms(500) }', "tick\ntick\n"),
    ("frame loop", 'open_window(64, 48) print("drawing") while true { present() sleep_ms(16) }',
     "drawing\n"),
    ("file dialog", 'open_window(320, 240) print("asking") print(dlg_open("Pick"))', "asking\n"),
]
# A console line holds 128 characters.
for _, body, _ in PROGRAMS:
    assert len(f"vesk eval bind main = do {{ {body} print(\"after\") }}") <= 128, body
# Lines typed at the prompt and dropped by Ctrl-C before the next one.
AT_PROMPT = ("echo abc", "sd form")
# QEMU CPU seconds (or four times that on the clock) for the prompt to come back.
BOUND = 3

with Qemu() as q:
    q.boot()
    for name, body, waiting in PROGRAMS:
        start = len(q.text())
        q.send(f"vesk eval bind main = do {{ {body} print(\"after\") }}\r")
        q.read_until_after(start, waiting, 60)
        sent_at = len(q.text())
        q.send(b"\x03")
        q.read_until_after(sent_at, "vesk: interrupted\nveskos$ ", BOUND)
        out = q.text()[sent_at:]
        assert out.count("tick") <= 1, (name, out)
        assert "\nafter\n" not in q.text()[start:], (name, q.text()[start:])
    out = q.command("vesk eval bind main = do { print(6 * 7) }")
    assert out == "42\n", out
    for typed in AT_PROMPT:
        start = len(q.text())
        q.send(typed + "\x03")
        q.read_until_after(start, typed + "^C\nveskos$ ", 60)
        out = q.command("echo def")
        assert out == "def\n", (typed, out)
    assert "KERNEL PANIC" not in q.text()
print(f"{len(PROGRAMS) + len(AT_PROMPT)} passed, 0 failed")
