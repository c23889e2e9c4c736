#!/usr/bin/env python3
"""Serves a folder of static files (the browser build) on 127.0.0.1 with the MIME types a web app
needs (wasm, manifest, service worker), gzip when the browser accepts it, and validators: every
file but the service worker has an ETag (a hash of its content) and a Last-Modified date and is
sent with "Cache-Control: no-cache", so a browser keeps it and asks again with If-None-Match or
If-Modified-Since, answered by 304 Not Modified while it has not changed. The service worker itself
is never kept ("no-store"): a new build's worker is always seen.

With TWINLINK_SERVE_LOG set, each request is logged on stderr, with the body bytes sent.

Usage: scripts/serve-web.py [--port 8080] [--dir build-web]
"""

import argparse
import email.utils
import functools
import gzip
import hashlib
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
NEVER_KEPT = {"sw.js"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    _bodies = {}  # path -> ((mtime_ns, size), {"identity"|"gzip": (etag, body)})
    _bodies_lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get("TWINLINK_SERVE_LOG"):
            super().log_message(fmt, *args)

    def log_request(self, code="-", size="-"):
        pass  # logged with the bytes sent, in copyfile or send_head

    def _log_sent(self, code, sent):
        self.log_message('"%s" %s %d', self.requestline, str(int(code)), sent)

    def _variant(self, full, encoding):
        """(etag, body) of a file as sent in `encoding`, kept while the file is unchanged."""
        st = os.stat(full)
        key = (st.st_mtime_ns, st.st_size)
        with self._bodies_lock:
            hit = self._bodies.get(full)
            if hit and hit[0] == key and encoding in hit[1]:
                return hit[1][encoding]
        with open(full, "rb") as f:
            raw = f.read()
        body = gzip.compress(raw, compresslevel=6, mtime=0) if encoding == "gzip" else raw
        tag = hashlib.sha256(raw).hexdigest()[:20]
        etag = '"%s%s"' % (tag, "-gz" if encoding == "gzip" else "")
        with self._bodies_lock:
            hit = self._bodies.get(full)
            variants = hit[1] if hit and hit[0] == key else {}
            variants[encoding] = (etag, body)
            self._bodies[full] = (key, variants)
        return etag, body

    def _not_modified(self, etag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:
            return any(t.strip() in (etag, "W/" + etag, "*") for t in match.split(","))
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                when = email.utils.parsedate_to_datetime(since)
            except (TypeError, IndexError, OverflowError, ValueError):
                return False
            return when.timestamp() >= int(mtime)
        return False

    def send_head(self):
        full = self.translate_path(self.path)
        if os.path.isdir(full):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            index = os.path.join(full, "index.html")
            if not os.path.isfile(index):
                return super().send_head()  # the folder's listing
            full = index
        if not os.path.isfile(full):
            self.send_error(404, "File not found")
            return None
        ext = os.path.splitext(full)[1]
        kept = os.path.basename(full) not in NEVER_KEPT
        gz = "gzip" in self.headers.get("Accept-Encoding", "") and ext in COMPRESSIBLE
        etag, body = self._variant(full, "gzip" if gz else "identity")
        mtime = os.stat(full).st_mtime
        if kept and self._not_modified(etag, mtime):
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            if gz:
                self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self._log_sent(304, 0)
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext) or self.guess_type(full))
        self.send_header("Content-Length", str(len(body)))
        if gz:
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        if kept:
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", self.date_time_string(mtime))
            self.send_header("Cache-Control", "no-cache")
        else:
            self.send_header("Cache-Control", "no-store")
        self.end_headers()
        return io.BytesIO(body)

    def copyfile(self, source, outputfile):
        before = source.tell()
        super().copyfile(source, outputfile)
        self._log_sent(200, source.tell() - before)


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
