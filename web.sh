#!/usr/bin/env bash
# Installs what is missing, builds the browser build into build-web/ and serves it at
# http://127.0.0.1:8080 (PORT=... for another port). Open it in a browser; Ctrl+C stops.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build-web.sh
exec /usr/bin/python3 scripts/serve-web.py --dir build-web --port "${PORT:-8080}"
