#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder over HTTP on one address, as media players expect a real server to.

Python's standard file handler with what it lacks: byte ranges (206 Partial Content, 416 for a range
past the end, which WebKit's media reader asks for) and the types of the page's files whatever the
machine's MIME database says. Debian's real servers install a system-wide service on port 80 with
their package, which a developer's `./run --web` must not leave behind.

Prints "serving http://ADDRESS:PORT/" once it listens (port 0 picks a free one); Ctrl-C stops it.
Usage: serve.py DIR [--port PORT] [--bind ADDRESS]
"""

import argparse
import http.server
import os
import re
import sys
from functools import partial

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".wasm": "application/wasm",
    ".mp3": "audio/mpeg",
    ".png": "image/png",
}
# One range, as media readers ask: "bytes=FIRST-", "bytes=FIRST-LAST" or "bytes=-SUFFIX". Anything
# else (several ranges, other units) gets the whole file, which HTTP allows.
RANGE = re.compile(r"^bytes=(\d*)-(\d*)$")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        self.remaining = None  # bytes of a range still to send; None: the whole file
        wanted = RANGE.match(self.headers.get("Range", "").strip())
        path = self.translate_path(self.path)
        first, last = wanted.groups() if wanted else ("", "")
        # A range that ends before it begins is no range at all: the whole file.
        if not (first or last) or (first and last and int(last) < int(first)) or not os.path.isfile(path):
            return super().send_head()
        try:
            file = open(path, "rb")
        except OSError:
            return super().send_head()
        size = os.fstat(file.fileno()).st_size
        if first:
            start, end = int(first), min(int(last), size - 1) if last else size - 1
        else:
            start, end = max(size - int(last), 0), size - 1
        if start >= size or size == 0:
            file.close()
            self.send_response(416)
            self.send_header("Content-Range", f"bytes */{size}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        self.send_response(206)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
        self.send_header("Content-Length", str(end - start + 1))
        self.send_header("Accept-Ranges", "bytes")
        self.end_headers()
        file.seek(start)
        self.remaining = end - start + 1
        return file

    def copyfile(self, source, outputfile):
        remaining = self.remaining
        if remaining is None:
            return super().copyfile(source, outputfile)
        while remaining > 0:
            block = source.read(min(remaining, 1 << 16))
            if not block:
                break
            outputfile.write(block)
            remaining -= len(block)

    def end_headers(self):
        if getattr(self, "remaining", None) is None:
            self.send_header("Accept-Ranges", "bytes")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serves DIR over HTTP with byte ranges.")
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    options = parser.parse_args()
    if not os.path.isdir(options.dir):
        sys.exit(f"serve.py: {options.dir} is not a folder")
    handler = partial(Handler, directory=options.dir)
    with http.server.ThreadingHTTPServer((options.bind, options.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"serving http://{host}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
