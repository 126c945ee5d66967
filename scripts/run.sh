#!/usr/bin/env bash
# Builds Tillora (Release) and runs it on its default data folder
# ($TILLORA_HOME, or ~/.local/share/tillora). Installs what it needs first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
cmake --preset release >/dev/null
cmake --build --preset release --target tillora
exec build/release/app/tillora "$@"
