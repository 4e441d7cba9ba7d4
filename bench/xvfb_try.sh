#!/usr/bin/env bash
# The window at 100,000 entries tried as a user: the built program on a
# display of its own (Xvfb), a generated bilingual SRT (a Chinese and an
# English line per entry, the document of ui_window_commands_bench), real
# keys sent with xdotool through the menus, and for each command the time
# until the window answers a key again.
#
#   bench/xvfb_try.sh <build dir> [folder for screenshots]
#
# One line per action: "<action> answered_after_ms=<n>", with an indented
# line of detail under it; the checks print "<check> ok" or "<check> FAILED".
# XVFB_TRY_DISPLAY picks the display (else the first free one from :60),
# XVFB_TRY_ENTRIES the entry count (100000); with XVFB_TRY_KEEP set, the
# work folder (document, window log, program output) is kept.
#
# How "answered" is measured: the command's last key (the menu item's
# letter, Return on an item, or a shortcut) and the menu key, which opens
# the entry list's pop-up menu, are sent in one go. X hands a window its keys in order, so
# the menu is mapped only once the window's thread has run the command and
# what it posted before reading the next key (the list's and editor's
# refreshes). answered_after_ms is the time from the keys being sent (when
# xdotool returns) until the X server reports the menu's window mapped; the
# server's reports are read as they come by xev, stamped by this script, so
# the figure is good to a few ms. no_command (Shift, then the menu key) shows what
# the measurement itself takes. The source view opens a window of its own,
# which takes the keys: there the time until it maps plus the time it takes
# to close on an Escape sent once it showed.
# The detail line gives, from the command's key until the window's thread
# goes quiet (under 5 % of a core for a second): busy_ms (until its last
# busy moment: work queued behind the key, e.g. undo files written later,
# shows here), thread_cpu_ms (the window's thread on a processor),
# runqueue_ms (ready but waiting for a processor: the machine's load) and
# xserver_cpu_ms (Xvfb drawing what the program sent). The thread's times
# come from /proc/<pid>/task/<tid>/schedstat (nanoseconds). busy_ms includes
# painting the pop-up menu (see no_command).
#
# Checks: the program's CPU over 30 s at rest with the document open; after
# merge all, text typed in the entry editor reaches the merged entry (the
# saved file shows it) and undo brings the entries back (saved again); 转繁体
# converted every entry (saved again).

set -u
export LC_ALL=C

usage="usage: bench/xvfb_try.sh <build dir> [folder for screenshots]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
build=$(realpath "$1") || exit 2
shots=${2:-}
entries=${XVFB_TRY_ENTRIES:-100000}
program=$build/lumetra
generator=$build/bench/ui_window_commands_bench

for tool in Xvfb xdotool xev stdbuf import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
if [ ! -x "$generator" ]; then
    cmake --build "$build" --target ui_window_commands_bench >&2 || exit 2
fi
[ -z "$shots" ] || mkdir -p "$shots" || exit 2

work=$(mktemp -d /tmp/lumetra-xvfb-try.XXXXXX) || exit 2
xvfb_pid=
pid=
watcher=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && sleep 1 && kill -9 "$pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${XVFB_TRY_KEEP:-}" ]; then
        echo "kept $work" >&2
    else
        rm -rf "$work"
    fi
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() { echo "$*" >&2; exit 1; }

# ---- time and the window's thread ---------------------------------------------

now_us() { local t=${EPOCHREALTIME//[.,]/}; echo $((10#$t)); }
# The keys are sent somewhere before xdotool returns: a window that
# answers at once may have answered before then.
at_least_0() { echo $(($1 < 0 ? 0 : $1)); }

# Nanoseconds on a processor and waiting for one, of a thread.
thread_times() { local r w s; read -r r w s < "/proc/$1/task/$2/schedstat"; echo "$r $w"; }
thread_run() { local r w s; read -r r w s < "/proc/$1/task/$2/schedstat"; echo "$r"; }

# Waits until the window's thread has used under 5 % of a core for a second
# (at most limit seconds); prints the microsecond time of its last busy
# moment (20 ms steps).
settle() {
    local limit=${1:-120} start last_busy run prev t
    start=$(now_us)
    last_busy=$start
    prev=$(thread_run "$pid" "$pid")
    while :; do
        sleep 0.02
        t=$(now_us)
        run=$(thread_run "$pid" "$pid") || fail "the program ended"
        if ((run - prev > 1000000)); then
            last_busy=$t
        fi
        prev=$run
        ((t - last_busy >= 1000000)) && break
        ((t - start >= limit * 1000000)) && break
    done
    echo "$last_busy"
}

# ---- windows ------------------------------------------------------------------

visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort; }

# The visible windows that are not in the list $1.
new_windows() { comm -13 <(echo "$1") <(visible); }

# Waits (at most $2 s) until a window not in the list $1 shows; prints it.
wait_new_window() {
    local base=$1 limit=${2:-30} start w
    start=$(now_us)
    while (($(now_us) - start < limit * 1000000)); do
        w=$(new_windows "$base" | head -1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.01
    done
    return 1
}

# What the X server tells of the windows on the display, one line each as
# it comes: "<µs> create <id> <x,y>", "<µs> map <id> <override YES|NO>",
# "<µs> unmap <id>". An xdotool call takes 50-100 ms to start on a loaded
# machine, too coarse to poll with; xev stays connected and the shell
# stamps each line as it reads it.
watch_windows() {
    local type= line
    while IFS= read -r line; do
        case $line in
        CreateNotify*) type=create ;;
        MapNotify*) type=map ;;
        UnmapNotify*) type=unmap ;;
        *Notify*) type= ;;
        *)
            if [ -n "$type" ] && [[ $line =~ window\ (0x[0-9a-f]+)(,\ \(([-0-9]+,[-0-9]+)\))?(,\ override\ ([A-Z]+))? ]]; then
                echo "${EPOCHREALTIME//[.,]/} $type ${BASH_REMATCH[1]} ${BASH_REMATCH[3]}${BASH_REMATCH[5]}"
                type=
            fi
            ;;
        esac
    done
}

# Waits until the window log has, after µs $1, a line matching the awk
# condition $2 (at most $3 s); prints that line.
wait_event() {
    local after=$1 cond=$2 limit=${3:-300} start hit
    start=$(now_us)
    while (($(now_us) - start < limit * 1000000)); do
        hit=$(awk -v after="$after" "\$1 >= after && ($cond) { print; exit }" "$events")
        [ -n "$hit" ] && { echo "$hit"; return 0; }
        sleep 0.01
    done
    return 1
}

position() { xdotool getwindowgeometry "$(printf '%d' "$1")" 2>/dev/null | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }

key() { xdotool key --clearmodifiers "$@"; }

focus_main() { xdotool windowfocus --sync "$main" 2>/dev/null; }

# The key sent right after a command: the menu key, which opens the entry
# list's pop-up menu (a key to the list itself: Alt and a letter would go
# through the menu bar's handling of Alt, which now and then let one pass).
probe=Menu

shot() {
    [ -n "$shots" ] && import -window root "$shots/$1.png"
}

# Opens a menu with the keys given and waits until it (and a submenu the
# last key opens) has shown.
open_menu() {
    local base w
    for k in "$@"; do
        base=$(visible)
        key "$k"
        wait_new_window "$base" 10 >/dev/null || fail "the menu did not open on $k"
        sleep 0.1
    done
}

thread_mark() {
    read -r run0 wait0 < <(thread_times "$pid" "$pid")
    x0=$(thread_run "$xvfb_pid" "$xvfb_pid")
}

# The detail line, from µs $1 until the window's thread is quiet.
detail() {
    local t0=$1 extra=${2:-} busy run1 wait1 x1
    busy=$(settle)
    read -r run1 wait1 < <(thread_times "$pid" "$pid")
    x1=$(thread_run "$xvfb_pid" "$xvfb_pid")
    echo "  ${extra}busy_ms=$(((busy - t0) / 1000)) thread_cpu_ms=$(((run1 - run0) / 1000000))" \
        "runqueue_ms=$(((wait1 - wait0) / 1000000)) xserver_cpu_ms=$(((x1 - x0) / 1000000))"
}

# Sends the command's last key ($2) and the menu key right after it in one
# go; prints the line of action $1 when the pop-up menu shows. For a command
# chosen in a menu ($3 = menu) the menu key follows once the menu closed:
# sent while the menu still holds the keyboard, it is lost now and then
# (the key goes to the closed menu's window), so a command shorter than an
# xdotool start (see no_command) shows that start. Should that
# key go unanswered (the window quiet for two seconds, no menu), the figure
# is the window thread's last busy moment, and a note says so.
answered() {
    local name=$1 last=$2 from=${3:-} before t0 mapped run prev t last_busy
    thread_mark
    before=$(now_us)
    if [ "$from" = menu ]; then
        key "$last"
        t0=$(now_us)
        wait_event "$before" '$2 == "unmap"' 30 >/dev/null || fail "$name: the menu did not close"
        before=$(now_us)
        key "$probe"
    else
        key --delay 1 "$last" "$probe"
        t0=$(now_us)
    fi
    last_busy=$t0
    prev=$(thread_run "$pid" "$pid")
    while :; do
        mapped=$(awk -v after="$before" '$1 >= after && $2 == "map" && $4 == "YES" { print; exit }' "$events")
        [ -n "$mapped" ] && break
        sleep 0.02
        t=$(now_us)
        run=$(thread_run "$pid" "$pid") || fail "the program ended"
        ((run - prev > 1000000)) && last_busy=$t
        prev=$run
        ((t - last_busy > 2000000)) && break
    done
    if [ -n "$mapped" ]; then
        echo "$name answered_after_ms=$(at_least_0 $((($(echo "$mapped" | cut -d' ' -f1) - t0) / 1000)))"
        detail "$t0"
        key Escape
    else
        echo "$name answered_after_ms=$(at_least_0 $(((last_busy - t0) / 1000)))"
        echo "  (the key sent after the command was lost: the figure is when the window's thread went quiet)"
        detail "$t0"
    fi
    settle >/dev/null
}

# The process's CPU time (all threads) in ms.
process_cpu_ms() {
    local s
    read -r s < "/proc/$pid/stat"
    s=${s##*) }
    set -- $s
    echo $(((${12} + ${13}) * 1000 / $(getconf CLK_TCK)))
}

# Entry count of a saved SRT.
srt_entries() { grep -c -- ' --> ' "$1"; }

# Saves the document (Ctrl+S) and waits until the file was written.
save() {
    local before
    before=$(stat -c "%y %s" "$doc")
    focus_main
    key ctrl+s
    for _ in $(seq 600); do
        [ "$(stat -c "%y %s" "$doc")" != "$before" ] && break
        sleep 0.1
    done
    settle >/dev/null
}

# ---- the display and the program -------------------------------------------

display=${XVFB_TRY_DISPLAY:-}
if [ -z "$display" ]; then
    for n in $(seq 60 99); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            display=$n
            break
        fi
    done
fi
[ -n "$display" ] || fail "no free display"
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start on :$display"
    sleep 0.1
done
events=$work/windows.log
: >"$events"
stdbuf -oL xev -root -event substructure 2>/dev/null | watch_windows >"$events" &
watcher=$!

doc=$work/bilingual.srt
"$generator" --write "$doc" "$entries" || fail "cannot write the document"
original=$work/original.srt
cp "$doc" "$original"
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
start=$(now_us)
env -u QT_QPA_PLATFORM -u LC_ALL HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
    "$program" "$doc" >"$work/program.log" 2>&1 &
pid=$!
main=
for _ in $(seq 1200); do
    main=$(visible | head -1)
    [ -n "$main" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(tail -5 "$work/program.log")"
    sleep 0.1
done
[ -n "$main" ] || fail "the program's window did not show"
ready=$(settle)
echo "$entries bilingual entries (SRT), the program on Xvfb :$display;" \
    "an idle window $(((ready - start) / 1000)) ms after the start"
shot 00-opened

# The pointer stays out of the window (no tool tips).
xdotool mousemove 0 0
focus_main
settle >/dev/null

# ---- at rest --------------------------------------------------------------------
cpu0=$(process_cpu_ms)
sleep 30
echo "at_rest_30s cpu_ms=$(($(process_cpu_ms) - cpu0))"

# A key and nothing to do: what the measurement itself takes.
focus_main
answered no_command shift

# ---- merge all ------------------------------------------------------------------
focus_main
key ctrl+a
settle >/dev/null
open_menu alt+e
answered merge_all m menu
shot 01-merge-all

# Typing after merge all goes into the merged entry.
geometry=$(xdotool getwindowgeometry "$main")
read -r wx wy < <(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r ww wh < <(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
xdotool mousemove $((wx + ww / 2)) $((wy + wh - 90)) click 1 mousemove 0 0
sleep 0.3
key ctrl+End
xdotool type --delay 30 "typed after merge"
settle >/dev/null
shot 02-typed
save
if [ "$(srt_entries "$doc")" = 1 ] && grep -q "Line $entries of the English halftyped after merge" "$doc" &&
    [ "$(grep -c 'of the English half' "$doc")" = "$entries" ]; then
    echo "typing_after_merge ok"
else
    echo "typing_after_merge FAILED: the saved file has $(srt_entries "$doc") entries," \
        "$(grep -c 'of the English half' "$doc") English lines, typed text: $(grep -c 'typed after merge' "$doc")"
fi

# Undo: the typing, then the merge. The list has the keys.
xdotool mousemove $((wx + ww / 2)) $((wy + 360)) click 1 mousemove 0 0
settle >/dev/null
key ctrl+z
settle >/dev/null
answered undo_merge_all ctrl+z
shot 03-undo-merge-all
save
# The writer ends the file after the last entry's text (no blank line).
if [ "$(srt_entries "$doc")" = "$entries" ] && cmp -s <(sed -z 's/[\r\n]*$//' "$doc") <(sed -z 's/[\r\n]*$//' "$original"); then
    echo "undo_brings_entries_back ok"
else
    echo "undo_brings_entries_back FAILED: the saved file has $(srt_entries "$doc") entries, other text than the original"
fi
answered redo_merge_all ctrl+shift+z
key ctrl+z
settle >/dev/null
# Once more: the first merge also pays for the process's first touch of that
# much memory.
key ctrl+a
settle >/dev/null
open_menu alt+e
answered merge_all_again m menu
key ctrl+z
settle >/dev/null

# ---- paste 100k ---------------------------------------------------------------
focus_main
key ctrl+a
settle >/dev/null
answered copy_all ctrl+c
answered paste_all ctrl+v
shot 04-paste-all
key ctrl+z
settle >/dev/null

# ---- the source view ------------------------------------------------------------
# 查看 → 目标文件代码... (the next to last item). The view opens as a window
# of its own and takes the keys: answered is the time until it showed plus
# the time it took to close on an Escape sent as soon as it showed.
source_view() {
    focus_main
    open_menu alt+v
    key Up Up
    sleep 0.2
    before=$(now_us)
    key Return
    t0=$(now_us)
    view=$(wait_event "$before" '$2 == "map" && $4 == "NO"' 300) || fail "the source view did not show"
    shown=$(echo "$view" | cut -d' ' -f1)
    view=$(echo "$view" | cut -d' ' -f3)
}
thread_mark
source_view
xdotool windowfocus --sync "$(printf '%d' "$view")" 2>/dev/null
escape=$(now_us)
key Escape
sent=$(now_us)
closed=$(wait_event "$escape" "\$2 == \"unmap\" && \$3 == \"$view\"" 300) || fail "the source view did not close on Escape"
closed=$(echo "$closed" | cut -d' ' -f1)
echo "source_view answered_after_ms=$((($(at_least_0 $((shown - t0))) + $(at_least_0 $((closed - sent)))) / 1000))"
detail "$t0" "view_shown_ms=$(at_least_0 $(((shown - t0) / 1000))) "
# Again, for the screenshot.
source_view
settle >/dev/null
shot 05-source-view
xdotool windowfocus "$(printf '%d' "$view")" 2>/dev/null
key Escape
settle >/dev/null

# ---- 转繁体 over all entries ---------------------------------------------------
# 语言 → 简繁转换 (the third item; its letter C is also 双语字幕合成's) →
# Right opens it with 转换为繁体 active → Return.
focus_main
key ctrl+a
settle >/dev/null
open_menu alt+l
key Down Down
open_menu Right
answered to_traditional Return menu
shot 06-to-traditional
save
converted=$(grep -c '^第[0-9]*條字幕' "$doc")
if [ "$converted" = "$entries" ]; then
    echo "to_traditional_all_entries ok"
else
    echo "to_traditional_all_entries FAILED: $converted of $entries entries converted"
fi
