"""A private network for end-to-end tests: a network namespace made here (no uplink),
a bridge at 10.77.0.1/24 with TAP devices for the stack, dnsmasq for DHCP and DNS
(web.test is 10.77.0.1) and a Python web server on port 8080 that serves a folder and
echoes POST bodies. Nothing leaves the namespace."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SETUP = "run scripts/setup.sh as root"
BUILD = os.environ.get("VESK_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build", "host"))

SERVER = r'''
import http.server, sys
class H(http.server.SimpleHTTPRequestHandler):
    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        body = b"echo:" + self.headers.get("Content-Type", "").encode() + b":" + self.rfile.read(n)
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
http.server.ThreadingHTTPServer.allow_reuse_address = True
http.server.ThreadingHTTPServer(("10.77.0.1", 8080), H).serve_forever()
'''


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


def require():
    """Fails, naming what is missing, unless a namespace, TAP devices and the peers can be had."""
    if os.geteuid() != 0:
        fail("network namespaces need root (run the tests as root)")
    if not os.path.exists("/dev/net/tun"):
        fail("no /dev/net/tun: the kernel's TUN/TAP driver is missing")
    for tool in ("unshare", "ip", "dnsmasq", "curl"):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing: {SETUP}")


def enter_namespace():
    """Runs this script again inside a new network namespace; returns only in there."""
    if os.environ.get("VESK_IN_NETNS") == "1":
        return
    require()
    env = dict(os.environ, VESK_IN_NETNS="1")
    r = subprocess.run(["unshare", "--net", sys.executable] + sys.argv, env=env)
    if r.returncode != 0 and r.returncode != 1:
        fail(f"unshare --net failed ({r.returncode}): network namespaces are not available")
    sys.exit(r.returncode)


def web_test_certificates(d):
    """A P-256 test CA (ca.pem) and a certificate for web.test it signed (web.pem, web.key) in d."""
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=d, check=True, capture_output=True)
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
            "ca.key", "-out", "ca.pem", "-days", "30", "-subj", "/CN=test ca", "-addext",
            "basicConstraints=critical,CA:true", "-addext", "keyUsage=critical,keyCertSign")
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
            "web.key", "-out", "web.csr", "-subj", "/CN=web.test")
    with open(os.path.join(d, "web.ext"), "w") as f:
        f.write("subjectAltName=DNS:web.test\nkeyUsage=critical,digitalSignature\n")
    openssl("x509", "-req", "-in", "web.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days",
            "30", "-extfile", "web.ext", "-out", "web.pem")


def https_registry(d, answer):
    """An HTTPS server at 10.77.0.1:443 with the certificate for web.test that
    web_test_certificates(d) made (TLS 1.3 only), answering each GET with answer(path):
    the body, or a status for an error. Runs in a thread until its shutdown()."""
    import http.server
    import ssl
    import threading

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            body = answer(self.path)
            if isinstance(body, int):
                self.send_error(body)
                return
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *a):
            pass

    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_3
    ctx.load_cert_chain(os.path.join(d, "web.pem"), os.path.join(d, "web.key"))
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    server = http.server.ThreadingHTTPServer(("10.77.0.1", 443), Handler)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def udp_ports():
    """The UDP ports something listens on in this namespace."""
    ports = set()
    for table in ("/proc/net/udp", "/proc/net/udp6"):
        if os.path.exists(table):
            with open(table) as f:
                ports.update(int(line.split()[1].rsplit(":", 1)[1], 16) for line in f.readlines()[1:])
    return ports


def sh(*cmd):
    subprocess.run(cmd, check=True)


class Network:
    def __init__(self, taps=("vtap0",), dhcp_range="10.77.0.50,10.77.0.99,12h", dns_extra=(), ping=False):
        """ping: dnsmasq as it comes, checking an address (about 3 s) before it offers it."""
        self.taps = taps
        self.ping = ping
        self.dhcp_range = dhcp_range
        self.dns_extra = list(dns_extra)
        self.dir = tempfile.mkdtemp(prefix="vesk-net-")
        self.www = os.path.join(self.dir, "www")
        os.mkdir(self.www)
        self.procs = []
        self.dnsmasq = None

    def start_dnsmasq(self, forget_leases=False):
        """(Re)starts dnsmasq; forget_leases starts it with an empty lease file."""
        if self.dnsmasq is not None:
            self.dnsmasq.terminate()
            self.dnsmasq.wait()
            self.procs.remove(self.dnsmasq)
        leases = os.path.join(self.dir, "leases")
        if forget_leases and os.path.exists(leases):
            os.remove(leases)
        self.dnsmasq = subprocess.Popen(
            ["dnsmasq", "--no-resolv", "--no-hosts"] + ([] if self.ping else ["--no-ping"]) +
            ["--keep-in-foreground", "--user=root", "--interface=vbr0", "--bind-interfaces", "--port=53", "--address=/web.test/10.77.0.1",
             "--dhcp-range=" + self.dhcp_range, "--dhcp-leasefile=" + leases,
             "--pid-file=" + os.path.join(self.dir, "dnsmasq.pid")] + self.dns_extra,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(self.dnsmasq)
        # A client started next asks at once: go on once dnsmasq listens for DHCP and DNS.
        deadline = time.monotonic() + 60
        while not {53, 67} <= udp_ports():
            if self.dnsmasq.poll() is not None:
                fail(f"dnsmasq ended ({self.dnsmasq.returncode}) before it listened")
            if time.monotonic() > deadline:
                fail(f"dnsmasq is not listening on ports 53 and 67 after 60 s: {sorted(udp_ports())}")
            time.sleep(0.01)

    def __enter__(self):
        sh("ip", "link", "set", "lo", "up")
        sh("ip", "link", "add", "vbr0", "type", "bridge")
        sh("ip", "addr", "add", "10.77.0.1/24", "dev", "vbr0")
        sh("ip", "link", "set", "vbr0", "up")
        for t in self.taps:
            sh("ip", "tuntap", "add", t, "mode", "tap")
            sh("ip", "link", "set", t, "master", "vbr0", "up")
        self.start_dnsmasq()
        self.procs.append(subprocess.Popen([sys.executable, "-c", SERVER], cwd=self.www))
        for _ in range(100):
            if subprocess.run(["curl", "-s", "-o", "/dev/null", "http://10.77.0.1:8080/"]).returncode == 0:
                break
            time.sleep(0.1)
        else:
            fail("the web server did not start")
        return self

    def __exit__(self, *exc):
        for p in self.procs:
            p.terminate()
            p.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def put(self, name, data):
        with open(os.path.join(self.www, name), "wb") as f:
            f.write(data)

    def run(self, tool, args, tap="vtap0", faults=None, timeout=120, env=None):
        env = dict(os.environ, VESK_TAP=tap, **(env or {}))
        if faults is not None:
            env["VESK_NIC_FAULTS"] = str(faults)
        return subprocess.run([os.path.join(BUILD, tool)] + args, env=env, capture_output=True,
                              timeout=timeout, cwd=self.dir)

    def spawn(self, tool, args, tap, env=None):
        env = dict(os.environ, VESK_TAP=tap, **(env or {}))
        return subprocess.Popen([os.path.join(BUILD, tool)] + args, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, cwd=self.dir)

    def program(self, name, source):
        path = os.path.join(self.dir, name)
        with open(path, "w") as f:
            f.write(source)
        return path
