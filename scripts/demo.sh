#!/usr/bin/env bash
# Runs the main job on the bundled sample. Until the study server exists, this is the
# demonstration program of tools/demo, which grows with every subsystem that lands.
set -euo pipefail
build=${1:-build}
exec "$build/tools/demo/suite_demo"
