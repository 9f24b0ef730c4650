#!/usr/bin/env bash
# Installs what is missing, builds the main program (with the data it reads beside it, the scanner
# programs and the backup program KarvelonBACKUP) and the other programs without the sanitizers,
# and starts it in the default working folder of the build tree (build/run/work, made when
# missing). Arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVELON_SANITIZE=OFF \
  -DKARVELON_BENCH=OFF
cmake --build "$build" --parallel --target Karvelon SauvegardeTORVA DiagnosticVQ \
  W6Cfg spoolerlumo7 TORVA_Amendes_Belges TorvaInfrac
work="$build/work"
mkdir -p "$work"
cd "$work"
exec "$build/shell/app/Karvelon" "$@"
