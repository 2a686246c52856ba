#!/usr/bin/env bash
# Makes the certificate fixtures of the TLS tests in the folder given: three chains (RSA,
# P-256, Ed25519 end-entity) under one root and intermediate each, chains signed with
# Ed25519 (an Ed25519 root and intermediates), plus the faulty ones.
# Every leaf is named for tls.test unless its name says otherwise.
# make_certs.sh DIR [START]: every certificate is valid from START (Unix seconds, now when
# not given) for its number of days, so a test can check at instants fixed by START
# however long making the fixtures took.
set -euo pipefail
cd "$1"
start=${2:-$(date +%s)}
exec 2>/dev/null

# `openssl ca` is the tool of 3.0 that takes a start date; its database is a scratch file.
mkdir -p issued
: > index.txt
echo 1000 > serial
cat > ca.cnf <<'CNF'
[ca]
default_ca = fixtures
[fixtures]
database = index.txt
serial = serial
new_certs_dir = issued
default_md = default
policy = any_cn
unique_subject = no
[any_cn]
commonName = supplied
CNF
stamp() { date -u -d "@$1" +%Y%m%d%H%M%SZ; }
issue() {  # issue CSR OUT DAYS EXTFILE ISSUER|-selfsign KEY
  local by=(-cert "$5.pem")
  [ "$5" = -selfsign ] && by=(-selfsign)
  openssl ca -batch -config ca.cnf -notext -preserveDN "${by[@]}" -keyfile "$6" -in "$1" -out "$2" \
    -startdate "$(stamp "$start")" -enddate "$(stamp $((start + $3 * 86400)))" -extfile "$4"
}

key() {  # key NAME rsa|ec|ed25519
  case $2 in
    rsa) openssl genpkey -algorithm rsa -pkeyopt rsa_keygen_bits:2048 -out "$1.key" ;;
    ec) openssl genpkey -algorithm ec -pkeyopt ec_paramgen_curve:P-256 -out "$1.key" ;;
    ec384) openssl genpkey -algorithm ec -pkeyopt ec_paramgen_curve:P-384 -out "$1.key" ;;
    ed25519) openssl genpkey -algorithm ed25519 -out "$1.key" ;;
  esac
}

key_ids() { printf 'subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid:always\n'; }
ca_ext() { printf 'basicConstraints=critical,CA:true\nkeyUsage=critical,keyCertSign,cRLSign\n'; key_ids; }
leaf_ext() {  # leaf_ext SAN [KEYUSAGE]
  printf 'basicConstraints=CA:false\nkeyUsage=critical,%s\n' "${2:-digitalSignature}"
  [ -n "$1" ] && printf 'subjectAltName=%s\n' "$1"
  key_ids
}

root() {  # root NAME TYPE
  key "$1" "$2"
  openssl req -new -key "$1.key" -subj "/CN=$1" -out "$1.csr"
  ca_ext > root.ext
  issue "$1.csr" "$1.pem" 3650 root.ext -selfsign "$1.key"
}

sign() {  # sign NAME TYPE ISSUER SUBJECT DAYS EXTFILE
  key "$1" "$2"
  openssl req -new -key "$1.key" -subj "$4" -out "$1.csr"
  issue "$1.csr" "$1.pem" "$5" "$6" "$3" "$3.key"
}

for t in rsa ec; do
  root "root-$t" $t
  ca_ext > ca.ext
  sign "inter-$t" $t "root-$t" "/CN=inter-$t" 3650 ca.ext
done

leaf_ext DNS:tls.test > leaf.ext
sign leaf-rsa rsa inter-rsa /CN=tls.test 825 leaf.ext
sign leaf-ec ec inter-ec /CN=tls.test 825 leaf.ext
sign leaf-ed25519 ed25519 inter-ec /CN=tls.test 825 leaf.ext
sign short ec inter-ec /CN=tls.test 1 leaf.ext
leaf_ext "DNS:*.wild.test,DNS:Mixed.Case.TEST" > wild.ext
sign wild ec inter-ec /CN=wild 825 wild.ext
leaf_ext "" > cn.ext
sign cn-only ec inter-ec /CN=tls.test 825 cn.ext
leaf_ext DNS:tls.test keyEncipherment > kx.ext
sign no-sign rsa inter-rsa /CN=tls.test 825 kx.ext
openssl req -new -key leaf-ec.key -subj /CN=tls.test -out self.csr
{ printf 'basicConstraints=critical,CA:true\n'; printf 'subjectAltName=DNS:tls.test\n'; key_ids; } > self.ext
issue self.csr self.pem 825 self.ext -selfsign leaf-ec.key
root stranger ec
ca_ext > ca.ext
sign inter-stranger ec stranger /CN=inter-ec 3650 ca.ext
sign unknown-ca ec inter-stranger /CN=tls.test 825 leaf.ext
# Signed with Ed25519: an Ed25519 intermediate under the P-256 root, one under the
# Ed25519 root, a P-256 intermediate under the Ed25519 root, and leaves of both key types.
root root-ed ed25519
ca_ext > ca.ext
sign inter-ed ed25519 root-ec /CN=inter-ed 3650 ca.ext
sign inter-ed-ed ed25519 root-ed /CN=inter-ed-ed 3650 ca.ext
sign inter-ec-ed ec root-ed /CN=inter-ec-ed 3650 ca.ext
sign inter-ed-short ed25519 root-ec /CN=inter-ed-short 1 ca.ext
sign inter-ed-deep ed25519 inter-ec /CN=inter-ed-deep 3650 ca.ext
sign inter-p384 ec384 root-ec /CN=inter-p384 3650 ca.ext
sign leaf-ec-ed ec inter-ed /CN=tls.test 825 leaf.ext
sign leaf-ed-ed ed25519 inter-ed-ed /CN=tls.test 825 leaf.ext
sign leaf-ec-under-ed ec inter-ec-ed /CN=tls.test 825 leaf.ext
sign leaf-short-ed ec inter-ed-short /CN=tls.test 825 leaf.ext
sign leaf-deep ed25519 inter-ed-deep /CN=tls.test 825 leaf.ext
sign under-leaf ec leaf-ed25519 /CN=tls.test 825 leaf.ext
sign leaf-ed-p384 ed25519 inter-p384 /CN=tls.test 825 leaf.ext
# Leaves' signatures with one bit changed in their last byte.
flip() {  # flip SOURCE TARGET
  openssl x509 -in "$1.pem" -outform DER -out bad.der
  python3 -c "import sys; b=bytearray(open('bad.der','rb').read()); b[-1]^=1; open('bad.der','wb').write(b)"
  openssl x509 -inform DER -in bad.der -out "$2.pem"
}
flip leaf-ec bad-sig
flip leaf-ec-ed bad-sig-ed
for f in *.pem; do openssl x509 -in "$f" -outform DER -out "${f%.pem}.der"; done
