#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (the CI entry point).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --workflow --preset ci
# The data service's worker thread and its chaos run, under the thread sanitizer.
cmake --workflow --preset tsan
