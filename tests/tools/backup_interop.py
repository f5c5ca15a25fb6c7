#!/usr/bin/env python3
"""Independent reader and writer of Quillvane backup files.

Built only from the published file rules and the Python `cryptography`
package (Debian's python3-cryptography): PBKDF2-HMAC-SHA256 over the
passphrase's UTF-8 bytes, AES-256-GCM with the stored header bytes as
associated data. Used to prove that the C++ code reads and writes the
standard format, not just its own.

  backup_interop.py make-samples DIR      write the committed sample files
  backup_interop.py roundtrip --helper EXE
      EXE writes a file that this script decrypts and checks, and decrypts
      a file this script writes (the ctest interop test)
"""

import argparse
import base64
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

FORMAT = "zemsecret"
KDF = "pbkdf2-sha256"
ITERATIONS = 600000


def derive_key(passphrase, salt, iterations):
    kdf = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=iterations)
    return kdf.derive(passphrase.encode("utf-8"))


def canonical_header(header):
    """Compact JSON, keys sorted: the form the C++ writer produces."""
    return json.dumps(header, sort_keys=True, separators=(",", ":"), ensure_ascii=False).encode("utf-8")


def seal(header_bytes, payload, passphrase, salt, iterations):
    key = derive_key(passphrase, salt, iterations)
    nonce = os.urandom(12)
    sealed = AESGCM(key).encrypt(nonce, payload, header_bytes)  # ciphertext || tag
    return struct.pack(">I", len(header_bytes)) + header_bytes + nonce + sealed


def encrypt(payload, passphrase, item_count, created_at, iterations=ITERATIONS, salt=None):
    salt = salt if salt is not None else os.urandom(32)
    header = {
        "format": FORMAT,
        "version": 1,
        "kdf": KDF,
        "iterations": iterations,
        "salt": base64.b64encode(salt).decode("ascii"),
        "createdAt": created_at,
        "itemCount": item_count,
    }
    return seal(canonical_header(header), payload, passphrase, salt, iterations)


def read_header(data):
    if len(data) < 5:
        raise ValueError("too short")
    (size,) = struct.unpack(">I", data[:4])
    if size == 0 or len(data) < 4 + size:
        raise ValueError("bad header length")
    header_bytes = data[4 : 4 + size]
    header = json.loads(header_bytes.decode("utf-8"))
    if header["format"] != FORMAT or header["version"] != 1 or header["kdf"] != KDF:
        raise ValueError("not a version-1 backup")
    return header, header_bytes, data[4 + size :]


def decrypt(data, passphrase):
    header, header_bytes, rest = read_header(data)
    salt = base64.b64decode(header["salt"], validate=True)
    key = derive_key(passphrase, salt, header["iterations"])
    return AESGCM(key).decrypt(rest[:12], rest[12:], header_bytes)


# ---- committed samples ------------------------------------------------------

SAMPLE_PAYLOAD = (
    '{"exportedAt":"2025-01-31T09:05:00Z","items":[],"projects":[],"version":1}\n'
    "Dòng thứ hai: mật khẩu 🔑 — second line\n"
)
SAMPLE_PASSPHRASE = "Mật khẩu sao lưu ✓ 2025"


def make_samples(directory):
    payload = SAMPLE_PAYLOAD.encode("utf-8")
    samples = []

    # The canonical form, as the application writes it.
    name = "python-canonical.zemsecret"
    with open(os.path.join(directory, name), "wb") as f:
        f.write(encrypt(payload, SAMPLE_PASSPHRASE, 3, "2025-01-31T09:05:00Z"))
    samples.append({"file": name, "itemCount": 3, "createdAt": "2025-01-31T09:05:00Z", "iterations": ITERATIONS})

    # Another writer's valid JSON: reordered keys, spaces and a line break,
    # "/" escaped in the salt, an unknown extra key. The reader must take the
    # header bytes exactly as stored.
    salt = os.urandom(32)
    while "/" not in base64.b64encode(salt).decode("ascii"):
        salt = os.urandom(32)
    salt_text = base64.b64encode(salt).decode("ascii").replace("/", "\\/")
    iterations = 2000
    header_text = (
        '{ "version": 1, "format": "zemsecret",\n  "salt": "%s", "kdf": "pbkdf2-sha256",'
        ' "iterations": %d, "itemCount": 7, "createdAt": "2024-12-24T18:00:00Z", "comment": "written elsewhere" }'
        % (salt_text, iterations)
    )
    name = "python-loose-header.zemsecret"
    with open(os.path.join(directory, name), "wb") as f:
        f.write(seal(header_text.encode("utf-8"), payload, SAMPLE_PASSPHRASE, salt, iterations))
    samples.append({"file": name, "itemCount": 7, "createdAt": "2024-12-24T18:00:00Z", "iterations": iterations})

    manifest = {"passphrase": SAMPLE_PASSPHRASE, "payload": SAMPLE_PAYLOAD, "samples": samples}
    with open(os.path.join(directory, "samples.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=2)
        f.write("\n")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


# ---- live round trip with the C++ helper -------------------------------------

CANONICAL = re.compile(
    rb'^\{"createdAt":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ","format":"zemsecret","itemCount":\d+,'
    rb'"iterations":600000,"kdf":"pbkdf2-sha256","salt":"[A-Za-z0-9+/]{43}=","version":1\}$'
)


def roundtrip(helper):
    payload = ("line one\nmật khẩu 🔑\n" + "x" * 1000).encode("utf-8")
    passphrase = "passphrase with ünïcode ✓"
    results = []

    def check(name, ok):
        results.append(bool(ok))
        print("%s: %s" % ("ok" if ok else "FAIL", name))

    with tempfile.TemporaryDirectory() as tmp:
        payload_path = os.path.join(tmp, "payload.bin")
        with open(payload_path, "wb") as f:
            f.write(payload)

        # C++ writes, Python reads.
        cpp_file = os.path.join(tmp, "cpp.zemsecret")
        subprocess.run([helper, "encrypt", cpp_file, passphrase, payload_path, "5"], check=True)
        with open(cpp_file, "rb") as f:
            data = f.read()
        header, header_bytes, _ = read_header(data)
        check("C++ header is compact with sorted keys: %s" % header_bytes.decode(), CANONICAL.match(header_bytes))
        check("C++ header holds the item count and 32 salt bytes",
              header["itemCount"] == 5 and len(base64.b64decode(header["salt"], validate=True)) == 32)
        check("file written by C++ decrypts here", decrypt(data, passphrase) == payload)

        # Python writes, C++ reads.
        py_file = os.path.join(tmp, "py.zemsecret")
        out_path = os.path.join(tmp, "out.bin")
        with open(py_file, "wb") as f:
            f.write(encrypt(payload, passphrase, 2, "2025-06-01T12:00:00Z"))
        decrypted = subprocess.run([helper, "decrypt", py_file, passphrase, out_path]).returncode == 0
        check("file written here decrypts in C++", decrypted and read_bytes(out_path) == payload)
        refused = subprocess.run([helper, "decrypt", py_file, passphrase + "!", out_path]).returncode != 0
        check("C++ refuses a wrong passphrase", refused)

    print("%d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    samples = sub.add_parser("make-samples")
    samples.add_argument("directory")
    rt = sub.add_parser("roundtrip")
    rt.add_argument("--helper", required=True)
    args = parser.parse_args()
    if args.command == "make-samples":
        make_samples(args.directory)
        return 0
    return roundtrip(args.helper)


if __name__ == "__main__":
    sys.exit(main())
