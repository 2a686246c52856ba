"""The stack against real peers in a private namespace: a DHCP lease and DNS lookup from
dnsmasq, http_get byte for byte, a 404, a POST job, and the shell's dhcp, net and curl."""
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

rng = random.Random(25)
DATA = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789 .,;:!?-_\n") for _ in range(150000))

PROGRAM = r'''
bind main = do {
  os_boot()
  print("ip=", os_info("ip"))
  bind body = http_get("http://web.test:8080/data.txt")
  print("status=", http_get_status(), " len=", len(body))
  print("<<", body, ">>")
  bind missing = http_get("http://10.77.0.1:8080/nothing-here")
  print("missing=", http_get_status())
  bind job = http_post_async("http://10.77.0.1:8080/post", "{\"n\":1}", "text/plain")
  print("job=", job, " answer=", http_job_poll(job), " again=[", http_job_poll(job), "]")
  bind none = http_post_async("http://10.77.0.1:1/", "x")
  print("refused=", http_job_poll(none))
}
'''

with netns.Network() as net:
    net.put("data.txt", DATA.encode())
    out = net.run("vesk", ["run", net.program("web.vesk", PROGRAM)])
    text = out.stdout.decode()
    assert out.returncode == 0, text + out.stderr.decode()
    ip = re.search(r"^ip=(10\.77\.0\.\d+)$", text, re.M)
    assert ip and 50 <= int(ip.group(1).split(".")[3]) <= 99, text[:2000]
    assert f"status=200 len={len(DATA)}\n" in text, text[:2000]
    assert "<<" + DATA + ">>\n" in text, "body differs"
    assert "missing=404\n" in text, text[-2000:]
    assert "job=job1 answer=echo:text/plain:{\"n\":1} again=[]\n" in text, text[-2000:]
    assert "refused=ERROR: no response from http://10.77.0.1:1/\n" in text, text[-2000:]

    out = net.run("vesk-shell", ["dhcp", "net", "curl web.test:8080/small.txt", "curl http://web.test:8080/nope"])
    net.put("small.txt", b"")
    text = out.stdout.decode()
    lines = text.split("\n")
    assert "eth: host TAP device" in lines, text
    assert "eth: link up" in lines, text
    assert re.search(r"^net: ip 10\.77\.0\.\d+  gateway 10\.77\.0\.1$", text, re.M), text
    assert "HTTP 404\n" in text, text

    net.put("small.txt", b"tiny file\n")
    out = net.run("vesk-shell", ["dhcp", "curl web.test:8080/small.txt"])
    assert out.stdout.decode().endswith("HTTP 200\ntiny file\n\n"), out.stdout.decode()
print("1 passed, 0 failed")
