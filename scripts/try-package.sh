#!/usr/bin/env bash
# Installs the Debian package for real with apt, starts `tingolo` under Xvfb, checks its window
# and its drawings, takes a screenshot, removes the package and checks that nothing is left.
# Needs root and changes the machine, so it runs only where CI is set (or TINGOLO_TRY_PACKAGE=1);
# otherwise it exits 77, which CTest reports as skipped, with the reason.
# usage: try-package.sh BUILD_FOLDER [SCREENSHOT.png]
set -euo pipefail
build=$(realpath "${1:?build folder}")
shot=${2:-$build/tingolo-installed.png}
skip() { echo "skipped: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root to install and remove the package"
[ -n "${CI:-}${TINGOLO_TRY_PACKAGE:-}" ] || skip "installs system-wide: set CI=1 or TINGOLO_TRY_PACKAGE=1 to run it"
for tool in apt-get cpack xvfb-run xwininfo xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done

# One run at a time on a machine, and never over a copy someone installed.
exec 9>/var/lock/tingolo-try-package.lock
flock 9
if dpkg-query -W -f='${Status}' tingolo 2>/dev/null | grep -q 'install ok installed'; then
  skip "a tingolo package is already installed here; remove it first"
fi

work=$(mktemp -d /tmp/tingolo-try.XXXXXX)
installed=0
cleanup() {
  [ "$installed" -eq 1 ] && apt-get remove -y -o DPkg::Lock::Timeout=300 tingolo >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/tingolo_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get install"; }
installed=1
echo "installed size: $(dpkg-query -W -f='${Installed-Size}' tingolo) KiB"
dpkg -L tingolo | sort >"$work/files"

# The installed program finds its folder through /usr/bin/tingolo and lists the drawings.
home="$work/home"
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
[ "$(readlink -f "$(command -v tingolo)")" = /usr/lib/tingolo/tingolo ] || fail "tingolo is not the link to /usr/lib/tingolo"
QT_QPA_PLATFORM=offscreen tingolo --disegni >"$work/drawings"
[ "$(head -n1 "$work/drawings")" = /usr/lib/tingolo/swf ] || fail "program folder: $(head -n1 "$work/drawings")"
count=$(($(wc -l <"$work/drawings") - 1))
[ "$count" -gt 0 ] || fail "no drawings listed"
echo "drawings listed by the installed program: $count"

# Started as from the launcher, on a real X server: its window appears and stays up.
touch "$work/before-start"
cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
unset QT_QPA_PLATFORM # the tests run offscreen; this one wants the X server
tingolo & pid=$!
for _ in $(seq 1 60); do
  xwininfo -root -tree | grep -q '"Tingolo"' && break
  sleep 0.5
done
sleep 3 # the chooser paints its drawings
kill -0 "$pid" 2>/dev/null || { echo "tingolo ended on its own"; exit 1; }
xwininfo -root -tree | grep '"Tingolo"' || { echo "no Tingolo window"; kill "$pid"; exit 1; }
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
kill "$pid"; wait "$pid" 2>/dev/null
exit 0
SESSION
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/session.sh" "$shot" || fail "the window under Xvfb"
echo "screenshot: $shot"

# Nothing was written into the program folder while it ran, and the package's files are intact.
written=$(find /usr/lib/tingolo -newer "$work/before-start" | head -n 5)
[ -z "$written" ] || fail "written into the program folder: $written"
dpkg --verify tingolo || fail "files of the package changed"

apt-get remove -y -o DPkg::Lock::Timeout=300 tingolo >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
# Every file is gone, and every folder too unless another package still owns it.
left=()
while read -r path; do
  if [ -L "$path" ] || [ -f "$path" ]; then
    left+=("$path")
  elif [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    left+=("$path/")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
status=$(dpkg-query -W -f='${Status}' tingolo 2>/dev/null || true)
case "$status" in "" | *not-installed) ;; *) fail "dpkg still holds tingolo: $status" ;; esac
echo "removed: nothing left"
