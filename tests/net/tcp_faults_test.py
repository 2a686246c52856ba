"""TCP against Linux through a seeded filter on the wired port that drops, duplicates
and reorders frames both ways: the stream arrives exactly, or the fetch says it failed."""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

DATA = bytes(random.Random(3).getrandbits(8) for _ in range(120000))

with netns.Network() as net:
    net.put("blob.bin", DATA)
    complete = 0
    for seed in range(1, 13):
        out = net.run("net-fetch", ["10.77.0.1", "8080", "/blob.bin", "got.bin"], faults=seed)
        verdict = out.stdout.decode().strip().split("\n")[-1]
        if not verdict.startswith("complete"):
            assert verdict.startswith("failed"), (seed, out.stdout.decode())
            continue
        got = open(os.path.join(net.dir, "got.bin"), "rb").read()
        body = got.split(b"\r\n\r\n", 1)[1]
        assert body == DATA, (seed, len(body))
        complete += 1
    # Lost SYNs or requests fail a fetch; most still get through whole.
    assert complete >= 2, complete
print("1 passed, 0 failed")
