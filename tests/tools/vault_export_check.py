#!/usr/bin/env python3
"""Checks a vault export with an independent reader of the backup format.

The C++ helper fills a vault with something of everything (history slots, a
trashed item, an .env set, projects, tags, metadata, non-ASCII text),
exports it and writes what the file must carry. This script decrypts the file
with the Python `cryptography` package through backup_interop.py (PBKDF2-
HMAC-SHA256 and AES-256-GCM from the published file rules, no C++ code) and
checks the payload: compact JSON with keys sorted at every level, ISO 8601
whole-second dates, padded Base64 values, and every item with every slot.

  vault_export_check.py --helper EXE
"""

import argparse
import base64
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import backup_interop  # noqa: E402  (the independent file reader)

PASSPHRASE = "export check ✓ passphrase"
DATE = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
DATE_KEYS = {"exportedAt", "createdAt", "created_at", "updated_at", "expires_at", "last_used_at", "deleted_at"}


def dates_in(value, found):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key in DATE_KEYS:
                found.append(inner)
            else:
                dates_in(inner, found)
    elif isinstance(value, list):
        for inner in value:
            dates_in(inner, found)
    return found


def canonical_base64(text):
    try:
        return base64.b64encode(base64.b64decode(text, validate=True)).decode("ascii") == text
    except ValueError:
        return False


def check(helper):
    results = []

    def expect(name, ok):
        results.append(bool(ok))
        print("%s: %s" % ("ok" if ok else "FAIL", name))

    with tempfile.TemporaryDirectory() as tmp:
        file_path = os.path.join(tmp, "vault.zemsecret")
        expected_path = os.path.join(tmp, "expected.json")
        subprocess.run([helper, file_path, PASSPHRASE, expected_path], check=True)
        with open(file_path, "rb") as f:
            data = f.read()
        with open(expected_path, encoding="utf-8") as f:
            expected = json.load(f)["items"]

    header, header_bytes, _ = backup_interop.read_header(data)
    expect("header is compact with sorted keys", backup_interop.CANONICAL.match(header_bytes))
    raw = backup_interop.decrypt(data, PASSPHRASE)
    payload = json.loads(raw.decode("utf-8"))

    canonical = json.dumps(payload, sort_keys=True, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    expect("payload is compact JSON with keys sorted at every level", canonical == raw)
    expect("payload version is 1", payload["version"] == 1)
    expect("header createdAt is the payload's exportedAt", header["createdAt"] == payload["exportedAt"])
    expect("header itemCount counts the items (%d)" % header["itemCount"],
           header["itemCount"] == len(payload["items"]) == len(expected))
    dates = dates_in(payload, [])
    expect("all %d dates are ISO 8601 UTC in whole seconds" % len(dates), dates and all(DATE.match(d) for d in dates))
    titles = [entry["item"]["title"] for entry in payload["items"]]
    expect("items ordered by title, byte-wise", titles == sorted(titles, key=lambda t: t.encode("utf-8")))

    by_id = {entry["item"]["id"]: entry for entry in payload["items"]}
    for want in expected:
        entry = by_id.get(want["id"])
        if entry is None:
            expect("item %s is in the payload" % want["title"], False)
            continue
        item = entry["item"]
        values = [s["value"] for s in entry["secrets"]]
        got_secrets = sorted((s["field"], s["slot"], s["value"]) for s in entry["secrets"])
        want_secrets = sorted((s["field"], s["slot"], s["value"]) for s in want["secrets"])
        expect("item %s: metadata, trash state, project and tags" % want["title"],
               item["title"] == want["title"]
               and isinstance(item["metadata_json"], dict)
               and ("deleted_at" in item) == want["trashed"]
               and entry.get("projectName") == want.get("projectName")
               and sorted(entry["tags"]) == sorted(want["tags"]))
        expect("item %s: all %d values with every slot, padded Base64" % (want["title"], len(want_secrets)),
               got_secrets == want_secrets and all(canonical_base64(v) for v in values))
        expect("item %s: absent optionals are left out" % want["title"],
               all(value is not None for value in item.values()))

    try:
        backup_interop.decrypt(data, PASSPHRASE + "!")
        expect("a wrong passphrase is refused", False)
    except Exception:  # cryptography's InvalidTag
        expect("a wrong passphrase is refused", True)

    print("%d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--helper", required=True)
    return check(parser.parse_args().helper)


if __name__ == "__main__":
    sys.exit(main())
