#!/usr/bin/env bash
# Builds every target (tests, benchmarks, tools, the program) with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs all tests. Installs what it needs first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh

# A fresh clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

preset="${TILLORA_TEST_PRESET:-asan}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests never see the user's own data or settings.
export TILLORA_HOME="$root/build/$preset/test-home"
export XDG_CONFIG_HOME="$root/build/$preset/test-config"
jobs="$(nproc)"
# The screen tests need an X server; every other test ignores it.
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "build/$preset" --output-on-failure -j "$jobs" "$@"
