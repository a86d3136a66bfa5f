#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page's server (web/serve.py) against a table of requests and the answers RFC 9110 asks for,
sent as raw bytes so that malformed requests reach it as they are; and what cannot be put in a
table: a client that stalls, a file that grows while it is sent, a port in use.

Usage: serve_test.py   (python3 -m unittest also runs it)
"""

import email.utils
import io
import os
import pathlib
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = pathlib.Path(__file__).resolve().parent.parent / "serve.py"
BODY = bytes(range(256)) * 4  # 1024 bytes, each position telling where it came from
MODIFIED = 1_700_000_000
LAST_MODIFIED = email.utils.formatdate(MODIFIED, usegmt=True)
EARLIER = email.utils.formatdate(MODIFIED - 3600, usegmt=True)
FUTURE = email.utils.formatdate(time.time() + 86400, usegmt=True)
HUGE = "9" * 5000

# (what, method, path, headers, status, body range or None for no body, header checks)
CASES = [
    ("whole file", "GET", "/tune.mp3", {}, 200, (0, 1023), {"Content-Length": "1024"}),
    ("a range", "GET", "/tune.mp3", {"Range": "bytes=10-19"}, 206, (10, 19),
     {"Content-Range": "bytes 10-19/1024", "Content-Length": "10"}),
    ("an open range", "GET", "/tune.mp3", {"Range": "bytes=1000-"}, 206, (1000, 1023),
     {"Content-Range": "bytes 1000-1023/1024"}),
    ("a suffix", "GET", "/tune.mp3", {"Range": "bytes=-4"}, 206, (1020, 1023), {"Content-Range": "bytes 1020-1023/1024"}),
    ("a range past the end", "GET", "/tune.mp3", {"Range": "bytes=1024-"}, 416, None, {"Content-Range": "bytes */1024"}),
    ("an end past the end", "GET", "/tune.mp3", {"Range": "bytes=1020-5000"}, 206, (1020, 1023), {}),
    ("a range backwards", "GET", "/tune.mp3", {"Range": "bytes=20-10"}, 200, (0, 1023), {}),
    ("two ranges", "GET", "/tune.mp3", {"Range": "bytes=0-1,5-6"}, 200, (0, 1023), {}),
    ("another unit", "GET", "/tune.mp3", {"Range": "items=0-1"}, 200, (0, 1023), {}),
    ("a start of 5000 digits", "GET", "/tune.mp3", {"Range": f"bytes={HUGE}-"}, 416, None, {}),
    ("an end of 5000 digits", "GET", "/tune.mp3", {"Range": f"bytes=1000-{HUGE}"}, 206, (1000, 1023), {}),
    ("a suffix of 5000 digits", "GET", "/tune.mp3", {"Range": f"bytes=-{HUGE}"}, 206, (0, 1023), {}),
    ("HEAD with a range", "HEAD", "/tune.mp3", {"Range": "bytes=10-19"}, 200, None, {"Content-Length": "1024"}),
    ("If-Range naming this file", "GET", "/tune.mp3", {"Range": "bytes=10-19", "If-Range": LAST_MODIFIED}, 206,
     (10, 19), {}),
    ("If-Range naming another date", "GET", "/tune.mp3", {"Range": "bytes=10-19", "If-Range": EARLIER}, 200,
     (0, 1023), {}),
    ("If-Range naming an entity tag", "GET", "/tune.mp3", {"Range": "bytes=10-19", "If-Range": '"x"'}, 200,
     (0, 1023), {}),
    ("If-Modified-Since in the future, with a range", "GET", "/tune.mp3",
     {"Range": "bytes=10-19", "If-Modified-Since": FUTURE}, 304, None, {}),
    ("If-Modified-Since the file's date", "GET", "/tune.mp3", {"If-Modified-Since": LAST_MODIFIED}, 304, None, {}),
    ("If-Modified-Since before it", "GET", "/tune.mp3", {"If-Modified-Since": EARLIER, "Range": "bytes=0-1"}, 206,
     (0, 1), {}),
    ("If-Modified-Since that is no date", "GET", "/tune.mp3", {"If-Modified-Since": "yesterday"}, 200, (0, 1023), {}),
    ("a NUL in the path", "GET", "/tune.mp3%00.html", {}, 400, None, {}),
    ("a NUL alone", "GET", "/%00", {}, 400, None, {}),
    ("a file that is not there", "GET", "/nothing.mp3", {}, 404, None, {}),
    ("the folder's page", "GET", "/", {}, 200, None, {"Content-Type": "text/html; charset=utf-8"}),
    ("a core", "GET", "/core.wasm", {}, 200, None, {"Content-Type": "application/wasm"}),
    ("a module", "GET", "/module.mjs", {}, 200, None, {"Content-Type": "text/javascript"}),
    ("the music", "HEAD", "/tune.mp3", {}, 200, None, {"Content-Type": "audio/mpeg"}),
]


class Server:
    """serve.py on a folder with one file of known bytes and date, on a free port."""

    def __init__(self, *arguments):
        self.folder = tempfile.TemporaryDirectory()
        root = pathlib.Path(self.folder.name)
        (root / "tune.mp3").write_bytes(BODY)
        os.utime(root / "tune.mp3", (MODIFIED, MODIFIED))
        (root / "index.html").write_text("<!doctype html><title>page</title>\n")
        (root / "core.wasm").write_bytes(b"\0asm")
        (root / "module.mjs").write_text("export {};\n")
        self.process = subprocess.Popen([sys.executable, "-u", str(SERVER), self.folder.name, "--port", "0", *arguments],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("serving http://127.0.0.1:"):
            raise RuntimeError(f"the server did not start: {line!r}")
        self.port = int(line.rsplit(":", 1)[1].strip(" /\n"))

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.folder.cleanup()

    def request(self, raw, seconds=10):
        """The answer to RAW bytes: (status, headers as (name, value) pairs, body)."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=seconds) as connection:
            connection.sendall(raw)
            answer = b""
            while chunk := connection.recv(65536):
                answer += chunk
        head, _, body = answer.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        status = int(lines[0].split()[1]) if lines[0] else None
        headers = [tuple(part.strip() for part in line.split(":", 1)) for line in lines[1:]]
        return status, headers, body


def request_bytes(method, path, headers):
    text = f"{method} {path} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
    text += "".join(f"{name}: {value}\r\n" for name, value in headers.items())
    return (text + "\r\n").encode("latin-1")


class Answers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def test_table(self):
        for what, method, path, headers, status, span, expected in CASES:
            with self.subTest(what):
                got, answer_headers, body = self.server.request(request_bytes(method, path, headers))
                self.assertEqual(got, status)
                names = [name.lower() for name, _ in answer_headers]
                values = {name.lower(): value for name, value in answer_headers}
                for name, value in expected.items():
                    self.assertEqual(values.get(name.lower()), value, name)
                if path == "/tune.mp3" and status in (200, 206):
                    self.assertEqual(names.count("accept-ranges"), 1)
                    self.assertEqual(values.get("last-modified"), LAST_MODIFIED)
                    length = int(values["content-length"])
                    if method == "GET":
                        self.assertEqual(len(body), length)
                if span is not None:
                    self.assertEqual(body, BODY[span[0]:span[1] + 1])
                elif method == "HEAD" or status in (304, 416):
                    self.assertEqual(body, b"")

    def test_server_still_answers_after_the_table(self):
        # Every request of the table was answered by a server that is still there.
        self.assertIsNone(self.server.process.poll())
        self.assertEqual(self.server.request(request_bytes("GET", "/tune.mp3", {}))[0], 200)


class Limits(unittest.TestCase):
    def test_a_stalled_client_is_let_go(self):
        server = Server("--idle-seconds", "1")
        try:
            with socket.create_connection(("127.0.0.1", server.port), timeout=10) as connection:
                connection.sendall(b"GET /tune.mp3 HTTP/1.1\r\n")  # and nothing more
                started = time.monotonic()
                self.assertEqual(connection.recv(1024), b"")  # closed by the server
                self.assertLess(time.monotonic() - started, 8)
        finally:
            server.close()

    def test_no_more_bytes_than_content_length(self):
        # The file grew after its length was sent: only the announced bytes go out.
        sys.path.insert(0, str(SERVER.parent))
        import serve  # pylint: disable=import-outside-toplevel

        handler = serve.Handler.__new__(serve.Handler)
        handler.remaining = 10
        out = io.BytesIO()
        handler.copyfile(io.BytesIO(BODY), out)
        self.assertEqual(out.getvalue(), BODY[:10])

    def test_a_port_just_left_is_free_at_once(self):
        # A request served leaves its connection in TIME_WAIT on the server's side once it stops;
        # nothing listens, so the check and a new server on that port must both go ahead.
        server = Server()
        port = server.port
        self.assertEqual(server.request(request_bytes("GET", "/tune.mp3", {}))[0], 200)
        server.close()
        check = subprocess.run([sys.executable, str(SERVER), ".", "--port", str(port), "--check"], capture_output=True,
                               text=True, timeout=20, check=False)
        self.assertEqual((check.returncode, check.stderr), (0, ""))
        again = subprocess.Popen([sys.executable, "-u", str(SERVER), ".", "--port", str(port)], stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        try:
            self.assertEqual(again.stdout.readline(), f"serving http://127.0.0.1:{port}/\n")
        finally:
            again.terminate()
            again.wait(timeout=10)
            again.stdout.close()
            again.stderr.close()

    def test_a_port_in_use_is_said_plainly(self):
        server = Server()
        try:
            for extra in ([], ["--check"]):
                run = subprocess.run([sys.executable, str(SERVER), server.folder.name, "--port", str(server.port), *extra],
                                     capture_output=True, text=True, timeout=20, check=False)
                self.assertEqual(run.returncode, 1, extra)
                self.assertIn(f"port {server.port} is in use", run.stderr)
                self.assertNotIn("Traceback", run.stderr)
        finally:
            server.close()
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            free = probe.getsockname()[1]
        run = subprocess.run([sys.executable, str(SERVER), ".", "--port", str(free), "--check"], capture_output=True,
                             timeout=20, check=False)
        self.assertEqual(run.returncode, 0)


if __name__ == "__main__":
    unittest.main()
