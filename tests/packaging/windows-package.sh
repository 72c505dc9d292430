#!/usr/bin/env bash
# Checks what a Windows user downloads: each program one file that imports only system DLLs and
# holds nothing of Qt, with its version information; the zip; and the installer, which runs
# silently under Wine as a normal user in a prefix of its own, puts the programs and the
# Start-menu entries in place, and whose uninstaller takes them away again.
# usage: windows-package.sh DIST PREFIX PROGRAM...
set -euo pipefail
dist=${1:?usage: windows-package.sh DIST PREFIX PROGRAM...}
prefix=${2:?usage: windows-package.sh DIST PREFIX PROGRAM...}
shift 2
programs=("$@")
version=$(basename "$(ls -d "$dist"/Zentrova-*/)")
version=${version#Zentrova-}
stage=$dist/Zentrova-$version
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Windows' own DLLs, the only ones a program may need.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|ole32|oleaut32|uxtheme|'
system_dlls+='msimg32|winmm|msvcrt|ws2_32|setupapi|bcrypt|shcore|dwmapi|imm32|version|shlwapi|'
system_dlls+='ntdll|api-ms-win-[a-z0-9-]+)\.dll$'
for program in "${programs[@]}"; do
    exe=$stage/$program.exe
    [ -f "$exe" ] || { fail "$program.exe is not in the package"; continue; }
    while read -r dll; do
        echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dlls" || fail "$program.exe imports $dll"
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    if grep -aEq 'Qt6|Qt5|QObject|QWidget|qt_plugin' "$exe"; then
        fail "$program.exe holds something of Qt"
    fi
    resources=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc) || true
    for expected in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
        '"ProductName", "Zentrova"' '"CompanyName", "Zentrova"' \
        "\"OriginalFilename\", \"$program.exe\"" 'Type: group icon' 'PerMonitorV2, PerMonitor' \
        'level=""asInvoker""' 'Microsoft.Windows.Common-Controls'; do
        grep -qF "$expected" <<<"$resources" || fail "$program.exe's resources lack $expected"
    done
done
if [ -f "$stage/zentrova.exe" ] && [ "$(stat -c %s "$stage/zentrova.exe")" -gt 4000000 ]; then
    fail "zentrova.exe is $(stat -c %s "$stage/zentrova.exe") bytes, over 4 MB"
fi

expected_files=$(printf '%s\n' LICENSE README.md "${programs[@]/%/.exe}" | sort)
[ "$(ls "$stage" | sort)" = "$expected_files" ] || fail "the package holds $(ls "$stage" | xargs)"
zipped=$(unzip -Z1 "$dist/Zentrova-$version.zip" | grep -v '/$' | sed "s|^Zentrova-$version/||" | sort)
[ "$zipped" = "$expected_files" ] || fail "the zip holds $(echo "$zipped" | xargs)"

setup=$dist/Zentrova-$version-setup.exe
# Its manifest lies in the file as written.
grep -aqF 'level="asInvoker"' "$setup" ||
    fail "the installer asks for more than the user's rights"

export WINEPREFIX=$prefix WINEDEBUG=-all
# No .desktop entries in the host's menus, no Mono or Gecko to offer.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$prefix/.zentrova-ready" ]; then
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    timeout 300 wineboot -i
    timeout 120 wineserver -w
    touch "$prefix/.zentrova-ready"
fi
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrova'
user_dir=$(ls -d "$prefix"/drive_c/users/*/AppData | grep -v /Public/ | head -n1)
installed=$user_dir/Local/Programs/Zentrova
menu=$user_dir/Roaming/Microsoft/Windows/Start\ Menu/Programs/Zentrova
# What a run cut short left behind.
rm -rf "$installed" "$menu"
timeout 60 wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true

timeout 300 wine "$setup" /S
timeout 120 wineserver -w
for file in $expected_files Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer did not put $file in $installed"
done
for program in zentrova zentrova-demo; do
    [[ " ${programs[*]} " == *" $program "* ]] || continue
    title=Zentrova
    [ "$program" = zentrova-demo ] && title="Zentrova Demo"
    [ -f "$menu/$title.lnk" ] || fail "no Start-menu entry \"$title\""
done
if ls -d "$prefix"/drive_c/Program\ Files*/Zentrova >/dev/null 2>&1; then
    fail "the installer wrote into Program Files"
fi
timeout 60 wine reg query "$uninstall_key" /v UninstallString | grep -q 'Uninstall.exe' ||
    fail "no uninstaller entry under $uninstall_key"
if timeout 60 wine reg query "${uninstall_key/HKCU/HKLM}" >/dev/null 2>&1; then
    fail "the installer wrote the machine's uninstaller list"
fi

timeout 300 wine "$installed/Uninstall.exe" /S
timeout 120 wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed" | xargs)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
if timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstaller left $uninstall_key"
fi

[ "$failures" -eq 0 ] || exit 1
echo "checked ${programs[*]}, the zip and the installer of Zentrova $version"
