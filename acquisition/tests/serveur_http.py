#!/usr/bin/python3
"""A board in access-point mode for the HTTP window's tests (standard library http.server).

Bound to 127.0.0.1 on a free port, which it prints on its first line. Paths:
  /L          plain text "n,n/4" then a second line (n = 0, 1, ... per request); --fixe gives the text instead
  /H          an HTML page whose script would write other values: "12.5,3.2" in the body, then other lines
  /lent       answers after 3 s
  /gros       a 200,000-byte page whose first line is "1,2"
  /redirige   a 302 to /L
  /texte      "abc,def" (no number)
  other       404
It logs "R <path> <requests in flight>" for each request and "E <first line>" for each page served, and stops by
itself after --requetes requests or --duree seconds.
"""
import argparse
import http.server
import sys
import threading
import time


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--journal", required=True)
    a.add_argument("--fixe", default="")
    a.add_argument("--requetes", type=int, default=1000)
    a.add_argument("--duree", type=float, default=20.0)
    o = a.parse_args()
    journal = open(o.journal, "w", buffering=1)
    verrou = threading.Lock()
    etat = {"n": 0, "vol": 0, "total": 0}

    class Carte(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def page(self, statut, corps, genre="text/plain", entetes=()):
            self.send_response(statut)
            self.send_header("Content-Type", genre)
            self.send_header("Content-Length", str(len(corps)))
            for k, v in entetes:
                self.send_header(k, v)
            self.end_headers()
            self.wfile.write(corps)
            if statut == 200:
                journal.write("E " + corps.split(b"\n")[0].decode("latin-1").strip() + "\n")

        def do_GET(self):
            with verrou:
                etat["vol"] += 1
                etat["total"] += 1
                journal.write("R %s %d\n" % (self.path, etat["vol"]))
            try:
                if self.path == "/L":
                    if o.fixe:
                        corps = o.fixe.replace("\\n", "\n")
                    else:
                        with verrou:
                            n = etat["n"]
                            etat["n"] += 1
                        corps = "%d,%r\r\nsuite\r\n" % (n, n / 4)
                    self.page(200, corps.encode())
                elif self.path == "/H":
                    self.page(200, b"<html><head><title>Carte</title><script>document.write('9,9')</script></head>"
                              b"<body><p>12.5,3.2</p>suite<br>6,7</body></html>", "text/html; charset=utf-8")
                elif self.path == "/lent":
                    time.sleep(3)
                    self.page(200, b"5,5")
                elif self.path == "/gros":
                    self.page(200, b"1,2\n" + b"x" * 199996)
                elif self.path == "/redirige":
                    self.page(302, b"", entetes=[("Location", "/L")])
                elif self.path == "/texte":
                    self.page(200, b"abc,def\n")
                else:
                    self.page(404, b"absent")
            except (BrokenPipeError, ConnectionResetError):
                pass
            finally:
                with verrou:
                    etat["vol"] -= 1

    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Carte)
    serveur.daemon_threads = True
    print(serveur.server_address[1], flush=True)
    debut = time.monotonic()
    serveur.timeout = 0.1
    while etat["total"] < o.requetes and time.monotonic() - debut < o.duree:
        serveur.handle_request()
    journal.write("F fin\n")
    sys.exit(0)


if __name__ == "__main__":
    main()
