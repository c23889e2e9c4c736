#!/usr/bin/env python3
"""Serves a folder of static files (the browser build) on 127.0.0.1 with the MIME types a web app
needs (wasm, manifest, service worker), gzip when the browser accepts it, and no caching of the
service worker itself.

Usage: scripts/serve-web.py [--port 8080] [--dir build-web]
"""

import argparse
import functools
import gzip
import http.server
import io
import os
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSIBLE = {".wasm", ".js", ".data", ".webmanifest", ".json", ".html", ".txt"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    _gz_cache = {}
    _gz_lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get("TWINLINK_SERVE_LOG"):
            super().log_message(fmt, *args)

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        if path.endswith("/sw.js") or path.endswith("/") or path.endswith(".html"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def _gzipped(self, full):
        st = os.stat(full)
        key = (full, st.st_mtime_ns, st.st_size)
        with self._gz_lock:
            hit = self._gz_cache.get(full)
            if hit and hit[0] == key:
                return hit[1]
        with open(full, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self._gz_lock:
            self._gz_cache[full] = (key, body)
        return body

    def send_head(self):
        full = self.translate_path(self.path)
        if os.path.isdir(full):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            full = os.path.join(full, "index.html")
        ext = os.path.splitext(full)[1]
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepts and ext in COMPRESSIBLE and os.path.isfile(full)):
            return super().send_head()
        body = self._gzipped(full)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--host", default="127.0.0.1")
    args = ap.parse_args()
    handler = functools.partial(Handler, directory=os.path.abspath(args.dir))
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    print("serving %s at http://%s:%d/" % (args.dir, args.host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
