#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (the CI entry point).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --workflow --preset ci
