"""The shell's curl fetches https addresses over the stack, TAP and openssl s_server in a
private namespace; a failed check ends in its error lines and status 0, never a body."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import netns  # noqa: E402

netns.enter_namespace()

HANDSHAKE = ("tls: ClientHello sent\ntls: ServerHello parsed\ntls: server Finished; keys derived\n"
             "tls: client Finished sent\n")


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


with netns.Network() as net:
    d = net.dir
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
            "ca.key", "-out", "ca.pem", "-days", "30", "-subj", "/CN=test ca", "-addext",
            "basicConstraints=critical,CA:true", "-addext", "keyUsage=critical,keyCertSign", cwd=d)
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
            "web.key", "-out", "web.csr", "-subj", "/CN=web.test", cwd=d)
    with open(os.path.join(d, "web.ext"), "w") as f:
        f.write("subjectAltName=DNS:web.test\nkeyUsage=critical,digitalSignature\n")
    openssl("x509", "-req", "-in", "web.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days",
            "30", "-extfile", "web.ext", "-out", "web.pem", cwd=d)
    os.environ["VESK_TLS_CA"] = os.path.join(d, "ca.pem")
    body = "".join(chr(97 + i % 26) for i in range(5000)) + "\n"
    net.put("page.txt", body.encode())

    def curl(url, port):
        """The shell's curl against a fresh s_server on that port (it serves one client at a time)."""
        server = subprocess.Popen(["openssl", "s_server", "-tls1_3", "-accept", f"10.77.0.1:{port}", "-cert",
                                   os.path.join(d, "web.pem"), "-key", os.path.join(d, "web.key"), "-WWW",
                                   "-quiet", "-naccept", "2"], cwd=net.www, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.5)
            return net.run("vesk-shell", ["dhcp", "curl " + url.replace("PORT", str(port))]).stdout.decode()
        finally:
            server.terminate()
            server.wait()

    text = curl("https://web.test:PORT/page.txt", 4433)
    assert HANDSHAKE in text, text
    assert text.endswith("HTTP 200\n" + body[:2000] + "\n"), text[-3000:]
    assert "[http]" not in text, text

    # By address: the certificate names web.test only. One retry (which s_server, still
    # holding the first connection, leaves unanswered), then status 0.
    text = curl("https://10.77.0.1:PORT/page.txt", 4434)
    assert "[http] server certificate rejected: wrong host (retrying)\n" in text, text
    assert text.count("[http] ") == 2, text
    assert text.endswith("HTTP 0\n\n"), text[-500:]
    assert "aaaa" not in text, text

    # Without the test CA the built-in set does not know the server.
    del os.environ["VESK_TLS_CA"]
    text = curl("https://web.test:PORT/page.txt", 4435)
    assert "[http] server certificate rejected: unknown issuer (retrying)\n" in text, text
    assert text.endswith("HTTP 0\n\n"), text[-500:]
print("1 passed, 0 failed")
