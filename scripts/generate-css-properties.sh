#!/usr/bin/env bash
# Makes src/css/PropertyData.txt from the recorded version of mdn-data (the npm package, CC0). The
# package goes to a temporary folder; the data file is kept in git, so building needs no network.
# To move to a newer mdn-data, change the version here, run this, and review the change to the file.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mdn_data_version=2.39.0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --no-save --no-package-lock --no-audit --no-fund "mdn-data@$mdn_data_version" >/dev/null
node scripts/generate-css-properties.js "$work" src/css/PropertyData.txt
