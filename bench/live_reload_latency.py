#!/usr/bin/env python3
"""Live play's latency, in a window: from a saved one-line edit of a talk script to the new
line drawable, that is, handed to the running game at the top of a game-loop frame (the next
talk reads it). The game runs from a copy of the demo's sources under its own Xvfb; the player
stands in the game loop; each round rewrites one line of the scene's script, as an editor
saves it, and times until the program says on stderr that it reloaded the script.

Usage: bench/live_reload_latency.py BUILD_DIR [ROUNDS]     (default 15 rounds)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TARGET_MS = 500
SCRIPT = "##0\n##1\nLine {n} of the merchant.\n"


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = tempfile.mkdtemp(prefix="rpg-live-bench-")
    xvfb = game = None
    try:
        sources = os.path.join(work, "src")
        shutil.copytree(os.path.join(root, "assets"), sources)
        for extra in ("CMakeLists.txt", "playthrough.keys", "lang"):
            path = os.path.join(sources, extra)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        script = os.path.join(sources, "scripts", "BLANK.txt")
        with open(script, "w") as f:
            f.write(SCRIPT.format(n=0))

        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                                stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = os.read(read_end, 64).decode().strip()
        env = dict(os.environ, DISPLAY=":" + display, SDL_VIDEODRIVER="x11",
                   XDG_CONFIG_HOME=os.path.join(work, "settings"),
                   PATH=os.path.join(build, "tools") + os.pathsep + os.environ["PATH"])
        game = subprocess.Popen([os.path.join(build, "rpg"), "--sources", sources, "--data",
                                 os.path.join(work, "data")],
                                env=env, stdin=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, text=True)
        reloads = []
        ready = threading.Event()
        arrived = threading.Condition()

        def listen():
            for line in game.stderr:
                if "reloaded BLANK.TLK" in line:
                    with arrived:
                        reloads.append(time.monotonic())
                        arrived.notify_all()
        threading.Thread(target=listen, daemon=True).start()

        # Into the game loop: the title menu's first item, then a moment for the scene.
        time.sleep(1.0)
        # A person's press (xautomation): the pointer over the window gives it the keys.
        subprocess.run(["xte", "mousemove 512 384", "keydown Return", "usleep 150000",
                        "keyup Return"], env=env, timeout=30)
        time.sleep(1.0)

        figures = []
        for n in range(1, rounds + 1):
            with arrived:
                seen = len(reloads)
            start = time.monotonic()
            with open(script, "w") as f:
                f.write(SCRIPT.format(n=n))
            with arrived:
                if not arrived.wait_for(lambda: len(reloads) > seen, timeout=10):
                    print(f"round {n}: no reload within 10 s", file=sys.stderr)
                    return 1
                figures.append((reloads[seen] - start) * 1000)
            time.sleep(0.3)
        print(f"live reload, a one-line script edit to the new line drawable, {rounds} rounds: "
              f"median {statistics.median(figures):.0f} ms, slowest {max(figures):.0f} ms; "
              f"target <= {TARGET_MS} ms")
        return 0
    finally:
        for process in (game, xvfb):
            if process and process.poll() is None:
                process.terminate()
                process.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
