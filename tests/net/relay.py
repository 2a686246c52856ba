"""A relay of our own between one client and the bridge of a test network, for loss and
delay without netem (not built into every kernel): frames cross between a packet socket
on the client's interface and a TAP of the relay's own on the bridge, and each is
dropped by a rule, or held back for a fixed time. The client is the stack on a TAP device (`Relay.for_tap`) or Linux itself in
a namespace of its own (`Relay.for_namespace`, for curl on the same path)."""
import fcntl
import hashlib
import heapq
import os
import select
import socket
import subprocess
import threading
import time

ETH_P_ALL = 3
PACKET_OUTGOING = 4
TUNSETIFF = 0x400454CA
IFF_TAP, IFF_NO_PI = 0x0002, 0x1000


def sh(*cmd):
    subprocess.run(cmd, check=True)


class Relay:
    """Frames "out" go from the client to the bridge, "in" the other way. `drop(direction,
    frame, index)` drops a frame when true (`EveryNth` loses a share of them);
    `delay_ms` holds each frame back that long (one way)."""

    def __init__(self, tag, inner, delay_ms=0, drop=None, record=False):
        # The bridge side is a TAP of the relay's own: the kernel hands a TAP whole
        # frames, where a packet socket on a veth could see offloaded 64 KiB ones.
        outer = f"{tag}b"
        self.tap = os.open("/dev/net/tun", os.O_RDWR)
        fcntl.ioctl(self.tap, TUNSETIFF, outer.encode().ljust(16, b"\0") + (IFF_TAP | IFF_NO_PI).to_bytes(2, "little"))
        sh("ip", "link", "set", outer, "master", "vbr0", "up")
        sh("ip", "link", "set", inner, "up", "promisc", "on")
        self.delay, self.drop = delay_ms / 1000.0, drop
        self.frames = [] if record else None
        self.counts = {"out": 0, "in": 0}
        self.packet = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
        self.packet.bind((inner, 0))
        self.stopped = False
        self.fill_checksums = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    @classmethod
    def for_tap(cls, tag, tap, **kw):
        """A TAP device for the stack, off the bridge, behind a relay."""
        sh("ip", "tuntap", "add", tap, "mode", "tap")
        relay = cls(tag, tap, **kw)
        relay.own_device = tap
        return relay

    @classmethod
    def for_namespace(cls, tag, address, **kw):
        """Linux in a namespace of its own at `address`/24 behind a relay; `run(cmd)` runs
        a command there."""
        # The holder says a line once it is in its own namespace, then keeps it.
        holder = subprocess.Popen(["unshare", "--net", "sh", "-c", "echo in; exec sleep 3600"],
                                  stdout=subprocess.PIPE)
        if holder.stdout.readline() != b"in\n":
            holder.wait()
            raise RuntimeError(f"unshare --net failed ({holder.returncode})")
        holder.stdout.close()
        inner, far = f"{tag}c", f"{tag}d"
        sh("ip", "link", "add", inner, "type", "veth", "peer", "name", far)
        sh("ip", "link", "set", far, "netns", str(holder.pid))
        inside = ["nsenter", "-t", str(holder.pid), "-n"]
        # Whole segments only: the relay forwards frames one by one.
        sh("ip", "link", "set", inner, "gso_max_size", "1500", "gro_max_size", "1500")
        sh(*inside, "ip", "link", "set", far, "gso_max_size", "1500", "gro_max_size", "1500")
        sh(*inside, "ip", "link", "set", "lo", "up")
        sh(*inside, "ip", "addr", "add", address + "/24", "dev", far)
        sh(*inside, "ip", "link", "set", far, "up")
        relay = cls(tag, inner, **kw)
        relay.holder, relay.inside = holder, inside
        relay.own_device = inner  # deleting one end takes the pair
        # Linux leaves the transport checksum to the device when sending over a veth;
        # a frame passed on as it is would be refused at the other end.
        relay.fill_checksums = True
        return relay

    def run(self, cmd, **kw):
        return subprocess.run(self.inside + cmd, **kw)

    def close(self):
        self.stopped = True
        self.thread.join()
        self.packet.close()
        os.close(self.tap)
        if getattr(self, "own_device", None):
            sh("ip", "link", "del", self.own_device)
        if getattr(self, "holder", None):
            self.holder.kill()
            self.holder.wait()

    def _send(self, direction, frame):
        try:
            if direction == "out":
                os.write(self.tap, frame)
            else:
                self.packet.send(frame)
        except OSError:
            pass  # a frame the other side cannot take is a lost frame

    def _run(self):
        # Ahead of the client, the server and the rest of a loaded machine: a relay that
        # falls behind stretches round trips and silences past what the test means.
        try:
            os.setpriority(os.PRIO_PROCESS, threading.get_native_id(), -10)
        except OSError:
            pass
        held = []  # (due, order, direction, frame)
        order = 0
        while not self.stopped:
            now = time.monotonic()
            while held and held[0][0] <= now:
                _, _, direction, frame = heapq.heappop(held)
                self._send(direction, frame)
            wait = 0.05 if not held else max(0.0, min(0.05, held[0][0] - now))
            ready, _, _ = select.select([self.packet, self.tap], [], [], wait)
            for r in ready:
                if r is self.packet:
                    frame, addr = self.packet.recvfrom(65536)
                    if addr[2] == PACKET_OUTGOING:
                        continue
                    direction = "out"
                    if self.fill_checksums:
                        frame = with_checksum(frame)
                else:
                    frame = os.read(self.tap, 65536)
                    direction = "in"
                index = self.counts[direction]
                self.counts[direction] += 1
                if self.frames is not None:
                    self.frames.append((direction, frame))
                if self.drop and self.drop(direction, frame, index):
                    continue
                if self.delay:
                    order += 1
                    heapq.heappush(held, (time.monotonic() + self.delay, order, direction, frame))
                else:
                    self._send(direction, frame)


def ones_sum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(int.from_bytes(data[i:i + 2], "big") for i in range(0, len(data), 2))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total


def with_checksum(frame):
    """An IPv4 TCP or UDP frame with its transport checksum computed."""
    if len(frame) < 34 or frame[12:14] != b"\x08\x00" or frame[23] not in (6, 17):
        return frame
    h = (frame[14] & 0x0F) * 4
    t = 14 + h
    end = 14 + int.from_bytes(frame[16:18], "big")
    field = t + (16 if frame[23] == 6 else 6)
    if end > len(frame) or field + 2 > end:
        return frame
    seg = bytearray(frame[t:end])
    seg[field - t:field - t + 2] = b"\0\0"
    pseudo = frame[26:34] + bytes([0, frame[23]]) + (end - t).to_bytes(2, "big")
    value = (~ones_sum(pseudo + bytes(seg))) & 0xFFFF
    if frame[23] == 17 and value == 0:
        value = 0xFFFF
    return frame[:field] + value.to_bytes(2, "big") + frame[field + 2:]


def tcp_flags(frame):
    """The TCP flags of an IPv4 TCP frame, else None."""
    if len(frame) < 54 or frame[12:14] != b"\x08\x00" or frame[23] != 6:
        return None
    h = (frame[14] & 0x0F) * 4
    return frame[14 + h + 13]


def tcp_payload_length(frame):
    h = (frame[14] & 0x0F) * 4
    t = 14 + h
    total = int.from_bytes(frame[16:18], "big")
    return max(0, 14 + total - (t + (frame[t + 12] >> 4) * 4))


def resend_key(direction, frame):
    """What a resend of `frame` has in common with it: of a TCP segment its sequence
    number, length and SYN and FIN (and for a bare acknowledgement what it
    acknowledges), of any other frame its bytes."""
    flags = tcp_flags(frame)
    if flags is None:
        return direction, frame
    t = 14 + (frame[14] & 0x0F) * 4
    length = tcp_payload_length(frame)
    bare = length == 0 and not flags & 0x03
    return direction, frame[t + 4:t + 8], length, flags & 0x03, frame[t + 8:t + 12] if bare else None


class EveryNth:
    """A drop rule losing every nth frame each way that is not a resend of one already
    seen: a share of loss whose pattern does not hang on the timing of a loaded machine,
    and where every loss is mended by one resend. (Random loss can also take a segment's
    resends, whose backed-off silence a client may rightly take for the end of an
    answer.) `dropped` counts the frames lost each way."""

    def __init__(self, n):
        self.n = n
        self.seen = set()
        self.fresh = {"out": 0, "in": 0}
        self.dropped = {"out": 0, "in": 0}

    def __call__(self, direction, frame, index):
        key = resend_key(direction, frame)
        if key in self.seen:
            return False
        self.seen.add(key)
        self.fresh[direction] += 1
        if self.fresh[direction] % self.n:
            return False
        self.dropped[direction] += 1
        return True


class SeededLoss:
    """A drop rule losing a share of the TCP segments to and from one server port, and no
    other frame. A segment's draw hangs only on the seed and on its place in its
    connection (the connection's order, the way, the sequence number counted from the
    connection's start, the length, SYN and FIN, of a bare acknowledgement what it
    acknowledges, and how often the same segment was seen before), so a resend gets a
    draw of its own. The seed fixes the draw of each such segment, not which frames are
    lost: Linux cuts its segments and sends duplicate acknowledgements as the timing of
    the run leads it, so each run meets other segments and loses other frames, about the
    same share of them. `lost` describes each frame lost."""

    def __init__(self, share, seed, port):
        self.share, self.seed, self.port = share, seed, port
        self.connections = {}  # client port: {"order": n, "out": first seq, "in": first seq}
        self.opened = 0
        self.seen = {}
        self.lost = []

    def __call__(self, direction, frame, index):
        flags = tcp_flags(frame)
        if flags is None:
            return False
        t = 14 + (frame[14] & 0x0F) * 4
        source, dest = int.from_bytes(frame[t:t + 2], "big"), int.from_bytes(frame[t + 2:t + 4], "big")
        if (dest if direction == "out" else source) != self.port:
            return False
        client = source if direction == "out" else dest
        seq, ack = int.from_bytes(frame[t + 4:t + 8], "big"), int.from_bytes(frame[t + 8:t + 12], "big")
        c = self.connections.get(client)
        if flags & 0x02 and direction == "out" and (c is None or c["out"] != seq):
            c = self.connections[client] = {"order": self.opened, "out": seq}
            self.opened += 1
        if c is None:
            return False  # a connection older than the rule
        if flags & 0x02 and direction == "in":
            c.setdefault("in", seq)
        if direction not in c:
            return False
        other = "in" if direction == "out" else "out"
        length = tcp_payload_length(frame)
        bare = length == 0 and not flags & 0x03
        acked = (ack - c[other]) & 0xFFFFFFFF if bare and other in c else None
        key = (c["order"], direction, (seq - c[direction]) & 0xFFFFFFFF, length, flags & 0x03, acked)
        times = self.seen.get(key, 0)
        self.seen[key] = times + 1
        draw = hashlib.blake2b(repr((self.seed, key, times)).encode(), digest_size=8).digest()
        if int.from_bytes(draw, "big") >= self.share * 2**64:
            return False
        what = "SYN" if flags & 0x02 else "FIN" if flags & 0x01 else f"{length} bytes" if length else f"ack {acked}"
        again = f", seen {times} times before" if times else ""
        self.lost.append(f"{direction} #{index}: connection {c['order']}, {what} at {key[2]}{again}")
        return True
