#!/usr/bin/env python3
"""The demo's mirror: serves a folder on 127.0.0.1:<port>. With --slow it sends every file 8 KB
at a time, 30 ms apart (about 260 KB/s), so that the programs' download progress shows."""
import argparse
import functools
import http.server
import time


class SlowHandler(http.server.SimpleHTTPRequestHandler):
    def copyfile(self, source, outputfile):
        while True:
            chunk = source.read(8192)
            if not chunk:
                return
            time.sleep(0.03)
            outputfile.write(chunk)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("folder")
    parser.add_argument("--slow", action="store_true")
    args = parser.parse_args()
    base = SlowHandler if args.slow else http.server.SimpleHTTPRequestHandler
    handler = functools.partial(base, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
