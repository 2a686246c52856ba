"""Fetches through a relay of our own that loses frames: a lost SYN and a lost request are
sent again and the fetch completes; at 5% loss both ways (every 20th new frame, each
mended by one resend) every fetch completes byte for byte, and at 10% loss drawn by a
seed each completes so or fails with its line; when nothing gets through, the fetch
fails with a line saying why."""
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402
from relay import EveryNth, Relay, SeededLoss, tcp_flags, tcp_payload_length  # noqa: E402

netns.enter_namespace()

DEADLINE_S = 30  # the HTTP client's own, for a whole fetch
rng = random.Random(52)
DATA = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789 .,;:!?-_\n") for _ in range(100000))


def program(count):
    return ('bind main = do {\n  os_boot()\n  bind i = 0\n  while i < %d {\n'
            '    bind b = http_get("http://10.77.0.1:8080/data.txt")\n'
            '    print("fetch ", i, " status=", http_get_status(), " len=", len(b))\n'
            '    print("<<", b, ">>")\n    bind i = i + 1\n  }\n}\n' % count)


def fetches(text):
    return re.findall(r"^fetch \d+ status=(\d+) len=(\d+)\n<<(.*?)>>$", text, re.M | re.S)


class FirstOfEach:
    """Drops the client's first SYN and its first data segment (the request)."""

    def __init__(self):
        self.dropped = set()

    def __call__(self, direction, frame, index):
        flags = tcp_flags(frame)
        if direction != "out" or flags is None:
            return False
        kind = "syn" if flags & 0x02 else "data" if tcp_payload_length(frame) > 0 else None
        if kind is None or kind in self.dropped:
            return False
        self.dropped.add(kind)
        return True


with netns.Network() as net:
    net.put("data.txt", DATA.encode())

    rule = FirstOfEach()
    relay = Relay.for_tap("vrf", "vtapf", drop=rule)
    text = net.run("vesk", ["run", net.program("one.vesk", program(1))], tap="vtapf").stdout.decode()
    relay.close()
    assert rule.dropped == {"syn", "data"}, rule.dropped
    assert fetches(text) == [("200", str(len(DATA)), DATA)], text[-2000:]
    assert "[http]" not in text, text[-2000:]

    rule = EveryNth(20)
    relay = Relay.for_tap("vrl", "vtapl", drop=rule)
    text = net.run("vesk", ["run", net.program("ten.vesk", program(10))], tap="vtapl").stdout.decode()
    relay.close()
    assert rule.dropped["out"] > 0 and rule.dropped["in"] > 0, rule.dropped
    got = fetches(text)
    assert len(got) == 10, text[-3000:]
    assert all(g == ("200", str(len(DATA)), DATA) for g in got), ([g[:2] for g in got], [l for l in text.split("\n") if l.startswith("[http]")])

    # 10% loss both ways on 200 KiB answers, of the fetches' own segments only (the
    # boot's DHCP and Linux's own IPv6 frames take no draw). The seed fixes each
    # segment's draw, not the frames lost: Linux's segment sizes and duplicate
    # acknowledgements follow the run's timing, so each run loses other frames, about a
    # tenth of them. A resend lost again leaves seconds of silence mid-answer, which is
    # waited out while the deadline lasts. The server's timeouts double with each loss of a resend
    # or of its acknowledgement, and with no selective acknowledgements a run of such
    # losses can outlast the 30 s deadline (or the three SYNs of a connect): such a
    # fetch must fail with its line and no bytes, never pass off part of the answer, and
    # most fetches complete whole.
    big = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789\n") for _ in range(200 * 1024))
    net.put("data.txt", big.encode())
    rule = SeededLoss(0.10, seed=61, port=8080)
    relay = Relay.for_tap("vrr", "vtapr", drop=rule)
    count = 5
    try:
        # Each fetch ends by its deadline; the rest is the boot and the program's start.
        text = net.run("vesk", ["run", net.program("lossy.vesk", program(count))], tap="vtapr",
                       timeout=count * DEADLINE_S + 60).stdout.decode()
    except subprocess.TimeoutExpired as e:
        text = (e.stdout or b"").decode(errors="replace") + "\n(the run outlasted its fetches' deadlines)\n"
    relay.close()
    got = fetches(text)
    said = [l for l in text.split("\n") if l.startswith("[http]")]
    why = "\n".join(re.findall(r"^(?:fetch \d+ status=\d+ len=\d+|\[http\] .*|\(the run .*)$", text, re.M) +
                    ["lost:"] + rule.lost)
    assert len(got) == count, why
    assert {lost.split()[0] for lost in rule.lost} == {"in", "out"}, why  # the rule took frames both ways
    whole = [g for g in got if g == ("200", str(len(big)), big)]
    failed = [g for g in got if g == ("0", "0", "")]
    assert len(whole) + len(failed) == count and len(whole) >= 3, why
    assert len(said) == len(failed), why
    lines = (f"[http] no complete answer within {DEADLINE_S} s", "[http] connect failed: no answer")
    assert all(l in lines for l in said), why

    # Nothing of TCP gets through: the fetch says why.
    relay = Relay.for_tap("vrb", "vtapb", drop=lambda d, f, i: tcp_flags(f) is not None)
    text = net.run("vesk", ["run", net.program("none.vesk", program(1))], tap="vtapb").stdout.decode()
    relay.close()
    assert "[http] connect failed: no answer\n" in text, text[-2000:]
    assert fetches(text) == [("0", "0", "")], text[-2000:]
print("1 passed, 0 failed")
