#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder over HTTP on one address, for `./run --web` and the page's tests.

Python's standard file handler answers most requests but not every one as HTTP (RFC 9110) says;
files are answered here instead: the types of the page's files whatever the machine's MIME database
says; conditional requests (If-Modified-Since, evaluated before a range); one byte range on GET
(206 Partial Content, 416 for a range past the end), honoured only when If-Range, if sent, names
the file's Last-Modified date; never more bytes than Content-Length says, even when the file grows
while it is sent (a rebuild during a page load); 400 for a path that no file can have. A client
that sends nothing for 30 s (--idle-seconds) is let go. Debian's real servers install a system-wide service on
port 80 with their package, which a developer's `./run --web` must not leave behind.

Prints "serving http://ADDRESS:PORT/" once it listens (port 0 picks a free one); Ctrl-C stops it.
A port in use ends it with "serve.py: port N is in use" and exit code 1; --check says only that,
without serving (`./run --web` asks before it builds).
Usage: serve.py DIR [--port PORT] [--bind ADDRESS] [--check] [--idle-seconds SECONDS]
"""

import argparse
import email.utils
import errno
import http.server
import os
import re
import socket
import sys
import urllib.parse
from functools import partial

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".wasm": "application/wasm",
    ".mp3": "audio/mpeg",
    ".png": "image/png",
}
# One range: "bytes=FIRST-", "bytes=FIRST-LAST" or "bytes=-SUFFIX". Anything else (several ranges,
# other units) gets the whole file, which HTTP allows.
RANGE = re.compile(r"^bytes=(\d*)-(\d*)$")
# Longer digit strings are larger than any file; Python refuses to convert very long ones.
DIGITS = 18


def byte_number(digits):
    """A range's number; one too long to convert is larger than any file."""
    digits = digits.lstrip("0") or "0"
    return int(digits) if len(digits) <= DIGITS else 1 << 62


def http_date(header):
    """The seconds of an HTTP date, or None for anything that is not one."""
    try:
        parsed = email.utils.parsedate_to_datetime(header)
    except (TypeError, ValueError, IndexError, OverflowError):
        return None
    if parsed is None or parsed.tzinfo is None:
        return None
    return int(parsed.timestamp())


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    timeout = 30  # seconds a client may stay silent

    def send_head(self):
        self.remaining = None
        raw_path = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        if "\0" in raw_path:
            self.send_error(400, "Bad Request", "a path cannot hold a NUL")
            return None
        path = self.translate_path(self.path)
        if not os.path.isfile(path):
            # Folders (their index.html, redirects) and what is not there: the standard answers.
            return super().send_head()
        try:
            file = open(path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            return self.file_head(file, path)
        except Exception:
            file.close()
            raise

    def file_head(self, file, path):
        status = os.fstat(file.fileno())
        size, modified = status.st_size, int(status.st_mtime)
        last_modified = self.date_time_string(modified)
        # Conditions first (RFC 9110, 13.2.2): If-Modified-Since decides before any range.
        since = self.headers.get("If-Modified-Since")
        if since is not None and "If-None-Match" not in self.headers and self.command in ("GET", "HEAD"):
            since_seconds = http_date(since)
            if since_seconds is not None and modified <= since_seconds:
                file.close()
                self.send_response(304)
                self.send_header("Last-Modified", last_modified)
                self.end_headers()
                return None
        span = self.wanted_range(size, last_modified)
        if span == "unsatisfiable":
            file.close()
            self.send_response(416)
            self.send_header("Content-Range", f"bytes */{size}")
            self.send_header("Content-Length", "0")
            self.send_header("Accept-Ranges", "bytes")
            self.end_headers()
            return None
        if span is None:
            self.send_response(200)
            start, length = 0, size
        else:
            start, end = span
            length = end - start + 1
            self.send_response(206)
            self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(length))
        self.send_header("Last-Modified", last_modified)
        self.send_header("Accept-Ranges", "bytes")
        self.end_headers()
        file.seek(start)
        self.remaining = length
        return file

    def wanted_range(self, size, last_modified):
        """(start, end) of the range to send, None for the whole file, or "unsatisfiable"."""
        header = self.headers.get("Range")
        # A range is for GET alone (RFC 9110, 14.2), and only while If-Range names this file.
        if header is None or self.command != "GET":
            return None
        if_range = self.headers.get("If-Range")
        if if_range is not None and if_range.strip() != last_modified:
            return None
        wanted = RANGE.match(header.strip())
        if not wanted:
            return None
        first, last = wanted.groups()
        if not first and not last:
            return None
        if first:
            start = byte_number(first)
            end = min(byte_number(last), size - 1) if last else size - 1
            # A range that ends before it begins is no range at all: the whole file.
            if last and byte_number(last) < start:
                return None
            if start >= size:
                return "unsatisfiable"
            return start, end
        suffix = byte_number(last)
        if suffix == 0 or size == 0:
            return "unsatisfiable"
        return max(size - suffix, 0), size - 1

    def copyfile(self, source, outputfile):
        # Never more than Content-Length said, whatever the file has become since.
        remaining = self.remaining
        if remaining is None:
            return super().copyfile(source, outputfile)
        while remaining > 0:
            block = source.read(min(remaining, 1 << 16))
            if not block:
                break
            outputfile.write(block)
            remaining -= len(block)
        return None

    def end_headers(self):
        # The standard handler's answers (folders, errors) say it too; ours have said it already.
        if getattr(self, "remaining", None) is None and not self.said_accept_ranges():
            self.send_header("Accept-Ranges", "bytes")
        super().end_headers()

    def said_accept_ranges(self):
        return any(line.lower().startswith(b"accept-ranges:") for line in getattr(self, "_headers_buffer", []))


def port_in_use(bind, port):
    """True when something else listens on the port."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        # As the server binds (HTTPServer's allow_reuse_address): connections of a server that has
        # stopped, left in TIME_WAIT, hold no port, while a listener still does.
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            probe.bind((bind, port))
        except OSError as failure:
            return failure.errno == errno.EADDRINUSE
    return False


def main():
    parser = argparse.ArgumentParser(description="Serves DIR over HTTP with byte ranges.")
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--check", action="store_true", help="only say whether the port is free")
    parser.add_argument("--idle-seconds", type=float, default=Handler.timeout, help="how long a client may stay silent")
    options = parser.parse_args()
    in_use = f"serve.py: port {options.port} is in use (VELKOR_WEB_PORT chooses another)"
    if options.check:
        sys.exit(in_use if options.port and port_in_use(options.bind, options.port) else 0)
    if not os.path.isdir(options.dir):
        sys.exit(f"serve.py: {options.dir} is not a folder")
    Handler.timeout = options.idle_seconds
    handler = partial(Handler, directory=options.dir)
    try:
        server = http.server.ThreadingHTTPServer((options.bind, options.port), handler)
    except OSError as failure:
        if failure.errno == errno.EADDRINUSE:
            sys.exit(in_use)
        sys.exit(f"serve.py: cannot listen on {options.bind}:{options.port}: {failure.strerror}")
    with server:
        host, port = server.server_address[:2]
        print(f"serving http://{host}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
