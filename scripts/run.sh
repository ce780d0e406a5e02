#!/usr/bin/env bash
# Builds Corvanel (installing what the build needs) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$build/corvanel" "$@"
