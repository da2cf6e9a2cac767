#!/usr/bin/env python3
"""Runs clang-tidy with the project's .clang-tidy over every source of src/,
with the compile commands of a build folder (default build/), two files at a
time; exits 1 when there is any finding.

A file is checked again only when what clang-tidy reads has changed: a clean
result is remembered in ~/.cache/zokamo-tidy under a hash of the tool's
version, .clang-tidy, the compile command and the preprocessed source (paths
taken relative to the checkout, so that a clone in another folder reuses it).
Findings are never remembered."""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time

top = pathlib.Path(__file__).resolve().parent.parent
build = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else top / "build"
cache = pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache")) / "zokamo-tidy"


def without_pch(args):
    """The compile command without GCC's precompiled header, which clang cannot read
    (clang reads the headers themselves)."""
    out, i = [], 0
    while i < len(args):
        if args[i] == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            i += 2
        elif args[i] == "-Winvalid-pch":
            i += 1
        else:
            out.append(args[i])
            i += 1
    return out


def preprocess_command(args):
    """The compile command turned into one that writes the preprocessed source to stdout."""
    out, i = ["clang++", "-E", "-Wno-everything"], 1
    while i < len(args):
        if args[i] in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
        elif args[i] in ("-c", "-MD", "-MMD"):
            i += 1
        else:
            out.append(args[i])
            i += 1
    return out


def relative(text):
    return text.replace(str(build), "<build>").replace(str(top), "<top>")


def check(entry, db_dir, salt):
    args = entry["arguments"]
    pre = subprocess.run(preprocess_command(args), cwd=entry["directory"], capture_output=True)
    key = hashlib.sha256(salt)
    key.update(relative(" ".join(args)).encode())
    key.update(relative(pre.stdout.decode("utf-8", "replace")).encode())
    marker = cache / key.hexdigest()
    if pre.returncode == 0 and marker.exists():
        return entry["file"], True, ""
    r = subprocess.run(["clang-tidy", "--quiet", "-p", str(db_dir), entry["file"]], capture_output=True, text=True)
    if r.returncode == 0 and pre.returncode == 0:
        marker.touch()
    return entry["file"], False, "" if r.returncode == 0 else r.stdout + r.stderr


def main():
    cache.mkdir(parents=True, exist_ok=True)
    sources = set(subprocess.run(["git", "-C", str(top), "ls-files", "src/*.cpp"], capture_output=True, text=True,
                                 check=True).stdout.split())
    entries = []
    for e in json.loads((build / "compile_commands.json").read_text()):
        path = pathlib.Path(e["directory"], e["file"]).resolve()
        if path.is_relative_to(top) and str(path.relative_to(top)) in sources:
            args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
            entries.append({"directory": e["directory"], "file": str(path), "arguments": without_pch(args)})
    if not entries:
        sys.exit(f"no sources of src/ in {build}/compile_commands.json")
    db_dir = build / "tidy"
    db_dir.mkdir(exist_ok=True)
    (db_dir / "compile_commands.json").write_text(json.dumps(entries, indent=1))

    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True, check=True).stdout
    salt = version.encode() + b"\0" + (top / ".clang-tidy").read_bytes() + b"\0"
    start, reused, failed = time.monotonic(), 0, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("ZK_TIDY_JOBS", "2"))) as pool:
        for file, cached, findings in pool.map(lambda e: check(e, db_dir, salt), entries):
            reused += cached
            if findings:
                failed.append(file)
                print(findings, flush=True)
    print(f"clang-tidy: {len(entries)} files ({reused} unchanged since a clean run), {len(failed)} with findings, "
          f"{time.monotonic() - start:.0f} s")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
