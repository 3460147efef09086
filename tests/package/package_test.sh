#!/usr/bin/env bash
# Builds the Debian package from the build tree given as $1, unpacks it into a temporary root
# and checks what a user gets: the three programs, the help page where the installed wizard
# looks for it, the menu entry, the icons, the manual pages, the copyright and changelog, the
# dependencies, the AppStream metadata (appstreamcli), and each program's --help run from the
# unpacked root. lintian, when present, must report no error.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb="$work/out/n640-setup_${version}_${arch}.deb"
[ -f "$deb" ] || { ls -l "$work/out"; echo "FAIL: no n640-setup_${version}_${arch}.deb"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in \
    usr/bin/n640-setup usr/bin/n640-homeserver usr/bin/n640-record \
    usr/share/n640-setup/n640-setup.html \
    usr/share/applications/n640-setup.desktop \
    usr/share/metainfo/n640-setup.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/n640-setup.svg \
    usr/share/icons/hicolor/48x48/apps/n640-setup.png \
    usr/share/icons/hicolor/128x128/apps/n640-setup.png \
    usr/share/man/man1/n640-setup.1.gz usr/share/man/man1/n640-homeserver.1.gz \
    usr/share/man/man1/n640-record.1.gz \
    usr/share/doc/n640-setup/copyright usr/share/doc/n640-setup/changelog.gz; do
  [ -f "$root/$file" ] || fail "missing /$file"
done
for program in n640-setup n640-homeserver n640-record; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
  if ! zcat "$root/usr/share/man/man1/$program.1.gz" 2>/dev/null | grep -q '^\.TH "\?'"${program^^}"; then
    fail "manual page of $program has no title line"
  fi
  if zcat "$root/usr/share/man/man1/$program.1.gz" 2>/dev/null | grep -q '??'; then
    fail "manual page of $program has lost characters"
  fi
done
for size in 48 128; do
  geometry=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/n640-setup.png" 2>/dev/null || true)
  [ "$geometry" = "${size}x${size}" ] || fail "icon ${size}x${size} is $geometry"
done

desktop="$root/usr/share/applications/n640-setup.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
# What software centres read: valid without the network (pedantic, so no warning either), for
# the menu entry the package installs.
metainfo="$root/usr/share/metainfo/n640-setup.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refused the metadata"
grep -q '<launchable type="desktop-id">n640-setup.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not name the menu entry"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
  fail "the metadata does not name release $version"
grep -qx 'Name=N640設定' "$desktop" || fail "menu entry without its Japanese name"
grep -qx 'Categories=Settings;Network;' "$desktop" || fail "menu entry categories"
grep -qx 'Exec=n640-setup' "$desktop" || fail "menu entry command"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libwxgtk3.2 libcurl4 fonts-ipafont-gothic; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done

# The unpacked programs answer --help without a display.
"$root/usr/bin/n640-setup" --help >"$work/setup-help.txt" || fail "n640-setup --help failed"
grep -q '^Usage: n640-setup' "$work/setup-help.txt" || fail "n640-setup --help: no usage line"
"$root/usr/bin/n640-record" --help >"$work/record-help.txt" || fail "n640-record --help failed"
grep -q 'n640-record check FILE' "$work/record-help.txt" || fail "n640-record --help: no usage"
"$root/usr/bin/n640-homeserver" --help >/dev/null || fail "n640-homeserver --help failed"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
  if grep -q '^E:' "$work/lintian.txt"; then
    grep '^E:' "$work/lintian.txt"
    fail "lintian reports errors"
  fi
else
  echo "lintian is not installed: its check is left out"
fi

if [ "$failures" -ne 0 ]; then
  echo "package test: $failures failures"
  exit 1
fi
echo "package test: $(basename "$deb") passes"
