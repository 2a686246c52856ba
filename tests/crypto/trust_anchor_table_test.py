"""The build-time anchor table takes Ed25519 authorities as well as RSA and EC ones, each
Ed25519 key byte for byte as openssl gives it."""
import os
import subprocess
import sys
import tempfile

src = os.environ.get("VESK_SOURCE", os.path.join(os.path.dirname(__file__), "../.."))


def openssl(*args, cwd):
    return subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True).stdout


with tempfile.TemporaryDirectory() as d:
    for name, alg in (("ed", ["-newkey", "ed25519"]), ("ec", ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256"])):
        openssl("req", "-x509", *alg, "-nodes", "-keyout", name + ".key", "-out", name + ".crt", "-days", "30",
                "-subj", "/CN=" + name, cwd=d)
    # The raw key is the last 32 bytes of the DER public key.
    spki = openssl("pkey", "-in", "ed.key", "-pubout", "-outform", "DER", cwd=d)
    want = "{" + ",".join(str(b) for b in spki[-32:]) + "}"
    out = os.path.join(d, "anchors.cpp")
    subprocess.run([sys.executable, os.path.join(src, "tools/gen_trust_anchors.py"), out, d], check=True)
    text = open(out).read()
    assert "const size_t kTrustAnchorCount = 1;" in text, text
    assert "const size_t kEd25519AnchorCount = 1;" in text, text
    assert want in text, (want, text)
print("1 passed, 0 failed")
