# The check of tests/scripts/host_rooms.sh:
#   python3 host_rooms.py SOURCE_HOST_FOLDER OBJECT_FOLDER...
# where each object folder mirrors the source folder (one per library built from it).
import os, re, subprocess, sys

src, object_roots = sys.argv[1], sys.argv[2:]

# The allowed order, lowest first: a room may include the rooms on lower lines, never one on
# its own line or above (the three devices share a line: none includes another).
ORDER = [
    ["run_end", "between_frames"],
    ["keys"],
    ["controls"],
    ["picture"],
    ["overlays"],
    ["storage"],
    ["voice"],
    ["live"],
    ["device.h"],
    ["headless", "sdl", "web"],
    ["adapter", "devices"],
    ["program"],
    ["main.cpp"],
]
# The program's start in each build: it may reach any room, a device library included.
PROGRAM_START = {"program/program.cpp", "main.cpp", "web/web_main.cpp", "web/page_address.cpp",
                 "web/page_address.h"}
DEVICE_ROOMS = {"headless", "sdl", "web"}
DEVICE_LIBRARY = re.compile(r'#include\s*<(SDL|emscripten|X11/)')
LEVEL = {room: level for level, rooms in enumerate(ORDER) for room in rooms}

def room_of(path):
    head = path.split("/")[0]
    if head in LEVEL:
        return head
    base = os.path.basename(path)
    if base in ("adapter.h", "adapter.cpp"):
        return "adapter"
    if base in ("devices.h", "native_devices.cpp", "web_devices.cpp"):
        return "devices"
    return base

failures = []
files = []
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith((".cpp", ".h")):
            files.append(os.path.relpath(os.path.join(folder, name), src))

for path in sorted(files):
    room = room_of(path)
    if room not in LEVEL:
        failures.append(f"{path}: in no room of the order")
        continue
    text = open(os.path.join(src, path), encoding="utf-8").read()
    if DEVICE_LIBRARY.search(text) and room not in DEVICE_ROOMS and path not in PROGRAM_START:
        failures.append(f"{path}: includes a device library outside the device folders")
    for included in re.findall(r'#include\s*"host/([^"]+)"', text):
        target = room_of(included)
        if target not in LEVEL:
            failures.append(f"{path}: includes host/{included}, in no room")
        elif path in PROGRAM_START or target == room:
            continue
        elif LEVEL[target] >= LEVEL[room]:
            failures.append(f"{path} ({room}) includes host/{included} ({target}): not below it")

# Calls, from the symbols each object file defines and needs.
defined, needed = {}, {}
def archive_members(objects):
    """The members of the library built from this object folder (BUILD/CMakeFiles/LIB.dir/...,
    archived as BUILD/libLIB.a), so an object file left behind by an older build is not read;
    None when there is no such library (the check's own fixture)."""
    match = re.search(r"^(.*)/CMakeFiles/([^/]+)\.dir/", objects + "/")
    if not match:
        return None
    archive = os.path.join(match.group(1), f"lib{match.group(2)}.a")
    if not os.path.exists(archive):
        return None
    out = subprocess.run(["ar", "t", archive], capture_output=True, text=True, check=True).stdout
    return set(out.split())

object_files = []
for objects in object_roots:
    members = archive_members(objects)
    for folder, _, names in os.walk(objects):
        object_files += [(os.path.join(folder, n), objects) for n in names
                         if n.endswith(".o") and (members is None or n in members)]
for obj, objects in object_files:
    path = os.path.relpath(obj, objects)[: -len(".o")]
    out = subprocess.run(["nm", "--defined-only", "-g", obj], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        kind, symbol = line.split()[-2:]
        # Weak and vague-linkage symbols (inline functions, templates) are copies in every
        # user, not calls into their owner.
        if kind in "TDBR":
            defined.setdefault(symbol, path)
    out = subprocess.run(["nm", "-u", obj], capture_output=True, text=True, check=True).stdout
    needed[path] = {line.split()[-1] for line in out.splitlines() if line.strip()}

calls = {path: set() for path in needed}
for path, symbols in needed.items():
    for symbol in symbols:
        owner = defined.get(symbol)
        if owner and owner != path:
            calls[path].add(owner)

for path, owners in sorted(calls.items()):
    room = room_of(path)
    for owner in sorted(owners):
        target = room_of(owner)
        if room in LEVEL and target in LEVEL and target != room and path not in PROGRAM_START \
                and LEVEL[target] >= LEVEL[room]:
            failures.append(f"{path}.o ({room}) calls into {owner}.o ({target}): not below it")

# Circles among the object files: Tarjan's strongly connected components.
index, low, on_stack, stack, circles = {}, {}, set(), [], []
def visit(node):
    index[node] = low[node] = len(index)
    stack.append(node)
    on_stack.add(node)
    for nxt in calls.get(node, ()):
        if nxt not in index:
            visit(nxt)
            low[node] = min(low[node], low[nxt])
        elif nxt in on_stack:
            low[node] = min(low[node], index[nxt])
    if low[node] == index[node]:
        component = []
        while True:
            top = stack.pop()
            on_stack.discard(top)
            component.append(top)
            if top == node:
                break
        if len(component) > 1:
            circles.append(sorted(component))
sys.setrecursionlimit(10000)
for node in sorted(calls):
    if node not in index:
        visit(node)
for circle in circles:
    failures.append("a circle of calls: " + " -> ".join(circle))

if not calls:
    failures.append(f"no object files read in {' '.join(object_roots)}")
for failure in failures:
    print("FAIL: " + failure)
if not failures:
    print(f"host rooms: {len(files)} files in order, {len(calls)} object files without a circle")
sys.exit(1 if failures else 0)
