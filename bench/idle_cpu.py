#!/usr/bin/env python3
"""CPU used by the program at rest, measured as a user would leave it.

Starts the composed program under its own Xvfb with a document of 100,000
entries, waits until it has settled, and reports the CPU time (user + system,
from /proc, so a loaded machine does not count against it) that the program
and the film player use, for three states:

  idle     the document open, no film
  paused   the film named like the document opened (Ctrl+Q) and paused (Space)
  playing  the same film playing

The keys go to the window through xdotool, as a user's would. The paused and
playing states are checked by asking the player once before and once after
each window of measurement, never during it.

  bench/idle_cpu.py [--program build/lumetra] [--seconds 60] [--display 77]
"""

import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User plus system time of process pid, in seconds."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        data = f.read().decode()
    # The command name may hold spaces: the fields start after its ')'.
    fields = data[data.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def children(pid, name):
    out = subprocess.run(["pgrep", "-P", str(pid), "-x", name], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def write_document(path, count):
    lines = []
    for i in range(count):
        start = i * 2000
        end = start + 1500

        def t(ms):
            return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)

        lines.append(f"{i + 1}\r\n{t(start)} --> {t(end)}\r\n第{i + 1}行字幕 line {i + 1}\r\n\r\n")
    with open(path, "w", encoding="utf-8-sig", newline="") as f:
        f.write("".join(lines))


def write_film(path, seconds):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"testsrc2=size=320x240:rate=25:duration={seconds}",
                    "-c:v", "mpeg4", "-q:v", "8", path], check=True)


def player_property(pid, name):
    """Asks the player started by the program (its command channel is named
    on its command line) for one property; None when it does not answer."""
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        args = f.read().decode(errors="replace").split("\0")
    path = next((a.split("=", 1)[1] for a in args if a.startswith("--input-ipc-server=")), None)
    if not path:
        return None
    try:
        with socket.socket(socket.AF_UNIX) as s:
            s.settimeout(2)
            s.connect(path)
            s.sendall(json.dumps({"command": ["get_property", name], "request_id": 424242}).encode() + b"\n")
            buffer = b""
            deadline = time.time() + 2
            while time.time() < deadline:
                buffer += s.recv(65536)
                for line in buffer.split(b"\n"):
                    try:
                        message = json.loads(line)
                    except ValueError:
                        continue
                    if message.get("request_id") == 424242:
                        return message.get("data")
    except OSError:
        return None
    return None


def settle(pids, quiet=0.02, hold=3.0, limit=180.0):
    """Waits until every process of pids used less than quiet of a core for
    hold seconds in a row (at most limit seconds)."""
    start = time.time()
    calm_since = None
    last = {p: cpu_seconds(p) for p in pids}
    while time.time() - start < limit:
        time.sleep(0.5)
        now = {p: cpu_seconds(p) for p in pids}
        busy = any((now[p] - last[p]) / 0.5 > quiet for p in pids)
        last = now
        if busy:
            calm_since = None
        elif calm_since is None:
            calm_since = time.time()
        elif time.time() - calm_since >= hold:
            return True
    return False


def measure(pids, seconds):
    """CPU seconds per minute of wall time for each of pids over seconds."""
    before = {p: cpu_seconds(p) for p in pids}
    wall = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - wall
    return {p: (cpu_seconds(p) - before[p]) * 60.0 / wall for p in pids}


def shot(folder, name):
    if folder and shutil.which("import"):
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False)


def key(window, keys):
    # No window manager runs on the bench's display: the keys go to the focus.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, capture_output=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", keys], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "lumetra"))
    parser.add_argument("--seconds", type=float, default=60.0, help="length of each measurement")
    parser.add_argument("--display", type=int, default=77)
    parser.add_argument("--entries", type=int, default=100000)
    parser.add_argument("--shots", help="folder for a screenshot of each state (ImageMagick's import)")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "ffmpeg", "mpv", "pgrep"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (scripts/install-deps.sh installs it)")

    work = tempfile.mkdtemp(prefix="lumetra-idle-")
    procs = []
    try:
        document = os.path.join(work, "doc.srt")
        write_document(document, args.entries)
        write_film(os.path.join(work, "doc.mp4"), int(args.seconds * 2 + 120))

        env = dict(os.environ)
        for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
            env[var] = os.path.join(work, sub)
            os.makedirs(env[var], mode=0o700)
        env["DISPLAY"] = f":{args.display}"
        env.pop("QT_QPA_PLATFORM", None)
        xvfb = subprocess.Popen(["Xvfb", f":{args.display}", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(xvfb)
        time.sleep(1.0)
        os.environ["DISPLAY"] = env["DISPLAY"]
        program = subprocess.Popen([os.path.abspath(args.program), document], env=env, cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(program)
        pid = program.pid

        window = ""
        for _ in range(120):
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                 capture_output=True, text=True).stdout.split()
            if out:
                window = out[-1]
                break
            time.sleep(0.5)
        if not window:
            sys.exit("the program's window did not show")
        settle([pid])
        shot(args.shots, "idle")
        print(f"entries: {args.entries}; each figure: CPU seconds per minute over {args.seconds:.0f} s "
              "(user + system time from /proc)")
        idle = measure([pid], args.seconds)[pid]
        print(f"idle:    program {idle:.3f} s/min")

        # The film named like the document, then paused.
        key(window, "ctrl+q")
        mpv = []
        for _ in range(60):
            mpv = children(pid, "mpv")
            if mpv and player_property(mpv[0], "time-pos") is not None:
                break
            time.sleep(0.5)
        if not mpv:
            sys.exit("the player did not start")
        mpv = mpv[0]
        time.sleep(2.0)
        key(window, "space")
        time.sleep(1.0)
        if player_property(mpv, "pause") is not True:
            sys.exit("Space did not pause the film")
        settle([pid, mpv])
        shot(args.shots, "paused")
        paused = measure([pid, mpv], args.seconds)
        still = player_property(mpv, "pause")
        print(f"paused:  program {paused[pid]:.3f} s/min, player {paused[mpv]:.3f} s/min"
              + ("" if still is True else " (the film did not stay paused)"))

        key(window, "space")
        time.sleep(2.0)
        if player_property(mpv, "pause") is not False:
            sys.exit("Space did not resume the film")
        shot(args.shots, "playing")
        playing = measure([pid, mpv], args.seconds)
        still = player_property(mpv, "pause")
        print(f"playing: program {playing[pid]:.3f} s/min = {playing[pid] / 60 * 100:.2f} % of a core, "
              f"player {playing[mpv] / 60 * 100:.1f} % of a core"
              + ("" if still is False else " (the film stopped playing)"))
    finally:
        # The player outlives a program ended by a signal: it goes too.
        players = children(procs[-1].pid, "mpv") if len(procs) > 1 else []
        for p in reversed(procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        for p in players:
            try:
                os.kill(p, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
