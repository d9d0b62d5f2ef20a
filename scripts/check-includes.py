#!/usr/bin/env python3
"""Checks which folder of src/ includes which, from the #include lines.

The layers, bottom up: platform/ (the operating system), core/ (shared records
and helpers), the domain folders, host/, then main.cpp. A file may include its
own folder and any layer below its own, never one above. A domain folder
includes another domain only through the shared modules listed below. Only
the backends under platform/<system>/ include operating-system headers, and a
backend includes no other backend. No two folders, and no two files, may
include each other, however long the way round.

Prints each fault and exits 1 when there is one. See ARCHITECTURE.md. An
argument names another source folder to check (the script's own tests).
"""

import re
import sys
from pathlib import Path

SRC = Path(__file__).resolve().parent.parent / "src"

DOMAINS = {"profile", "diagnostics", "security", "advice", "desk", "update"}
LAYER = {"platform": 0, "core": 1, **{d: 2 for d in DOMAINS}, "host": 3, "main.cpp": 4}

# What one domain offers the others.
SHARED_MODULES = {
    "profile/history.h",  # recording a question in the history
    "profile/profile_store.h",  # the profile and history under their lock
    "advice/adapt_result.h",  # rewriting an answer for the profile
    "security/protection_status.h",  # the antivirus and firewall reading
    "diagnostics/network_probes.h",  # the active interfaces and a timed connection
}

BACKENDS = {"linux", "windows"}
# Headers of the operating system rather than of the language or a library.
OS_HEADER = re.compile(
    r"^(windows|winsock2|ws2tcpip|shlobj|shellapi|wscapi|psapi|tlhelp32|iphlpapi|"
    r"unistd|fcntl|dirent|pwd|spawn|poll|netdb|ifaddrs|signal|locale|wctype|"
    r"sys/.*|net/.*|netinet/.*|arpa/.*)\.h$"
)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def folder_of(rel: Path) -> str:
    return rel.parts[0] if len(rel.parts) > 1 else rel.name


def backend_of(rel: Path) -> str | None:
    if rel.parts[0] == "platform" and len(rel.parts) > 2 and rel.parts[1] in BACKENDS:
        return rel.parts[1]
    return None


def find_cycle(graph: dict[str, set[str]]) -> list[str] | None:
    """One cycle of the graph as a list of nodes, or None."""
    state: dict[str, int] = {}  # 1 on the current path, 2 done
    path: list[str] = []

    def visit(node: str) -> list[str] | None:
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main() -> int:
    global SRC
    if len(sys.argv) > 1:
        SRC = Path(sys.argv[1]).resolve()
    faults: list[str] = []
    files: dict[str, set[str]] = {}
    folders: dict[str, set[str]] = {}
    sources = sorted(p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in sources:
        rel = path.relative_to(SRC)
        name = rel.as_posix()
        folder = folder_of(rel)
        if folder not in LAYER:
            faults.append(f"{name}: folder {folder}/ has no place in the layers")
            continue
        files.setdefault(name, set())
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            where = f"{name}:{number}"
            target = m.group(2)
            if m.group(1) == "<":
                if OS_HEADER.match(target) and backend_of(rel) is None:
                    faults.append(f"{where}: <{target}> belongs in a backend under platform/<system>/")
                continue
            target_rel = Path(target)
            if not (SRC / target_rel).is_file():
                faults.append(f'{where}: "{target}" is not a file under src/')
                continue
            files[name].add(target)
            to = folder_of(target_rel)
            if to == folder:
                other = backend_of(target_rel)
                if other and other != backend_of(rel):
                    faults.append(f"{where}: {target} belongs to another backend")
                continue
            folders.setdefault(folder, set()).add(to)
            if LAYER[to] > LAYER[folder]:
                faults.append(f"{where}: {folder}/ may not include {target} from the layer above it")
            elif folder in DOMAINS and to in DOMAINS and target not in SHARED_MODULES:
                faults.append(f"{where}: {target} is not a module {to}/ shares with other domains")

    for graph, kind in ((folders, "folders"), (files, "files")):
        cycle = find_cycle(graph)
        if cycle:
            faults.append(f"include cycle between {kind}: " + " -> ".join(cycle))

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-includes: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
