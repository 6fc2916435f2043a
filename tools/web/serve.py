#!/usr/bin/env python3
"""Serves the browser's site: serve.py SITE-DIR [--port N] [--lan].

A static server of SITE-DIR, with the types browsers insist on (application/wasm for streaming
compilation, the manifest's), and no caching of its own: the service worker decides what is kept
offline. Listens on 127.0.0.1 unless --lan, which listens on every address so that a phone on the
same network can open the page."""
import argparse
import functools
import http.server
import socket
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".svg": "image/svg+xml", ".png": "image/png", ".html": "text/html"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # one quiet line per failed request only
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            sys.stderr.write("%s %s\n" % (self.command, self.path))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def lan_address():
    """This machine's address on its network, as its name resolves (None when only loopback)."""
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            if not info[4][0].startswith("127."):
                return info[4][0]
    except OSError:
        pass
    return None


def serve(site, port, lan, ready=None):
    handler = functools.partial(Handler, directory=site)
    server = Server(("0.0.0.0" if lan else "127.0.0.1", port), handler)
    if ready:
        ready(server)
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--lan", action="store_true", help="listen on the network, not only on this machine")
    args = parser.parse_args()
    try:
        server = serve(args.site, args.port, args.lan)
    except OSError as e:
        sys.exit("cannot serve on port %d: %s (try --port)" % (args.port, e.strerror))
    print("Serving %s at http://127.0.0.1:%d/" % (args.site, server.server_address[1]), flush=True)
    if args.lan:
        address = lan_address() or "THIS-MACHINE'S-ADDRESS"
        print("On a phone on the same network: http://%s:%d/ (listening on every address; `hostname -I` lists "
              "this machine's; offline play and the home-screen app need https or localhost: see README)"
              % (address, server.server_address[1]), flush=True)
    print("Ctrl-C stops.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
