#!/usr/bin/python3
"""A board on the network for the UDP window's tests (standard library only).

It is bound on its own loopback address (127.0.0.2 by default) with the board's port number, as a board on the
classroom network: each request text --get is answered, to the address and port it came from, with a numbered line
"n,n/4,-n" (n = 0, 1, ...); other datagrams are commands, logged only. --silence never answers; --enorme answers the
first request with a 65,507-byte datagram (a line, then filler). With --etranger, a second socket on 127.0.0.3 with
the same port number sends "999,999,999" to the requester after each answer, as a neighbour's board would.
Log: "P <port>" once bound, "R <text>" for each datagram received, "E <line>" for each answer, "X 999" for each stranger's
datagram. It stops by itself after --nombre answers or --duree seconds.
"""
import argparse
import select
import socket
import time


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--port", type=int, required=True)
    a.add_argument("--adresse", default="127.0.0.2")
    a.add_argument("--get", default="Get")
    a.add_argument("--nombre", type=int, default=100000)
    a.add_argument("--duree", type=float, default=20.0)
    a.add_argument("--silence", action="store_true")
    a.add_argument("--enorme", action="store_true")
    a.add_argument("--etranger", action="store_true")
    a.add_argument("--journal", required=True)
    o = a.parse_args()

    carte = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    carte.bind((o.adresse, o.port))
    voisin = None
    if o.etranger:
        voisin = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        voisin.bind(("127.0.0.3", o.port))
    journal = open(o.journal, "w", buffering=1)
    journal.write("P %d\n" % o.port)
    debut = time.monotonic()
    n = 0
    while n < o.nombre and time.monotonic() - debut < o.duree:
        pret, _, _ = select.select([carte], [], [], 0.1)
        if not pret:
            continue
        donnees, demandeur = carte.recvfrom(65535)
        texte = donnees.decode("cp1252")
        journal.write("R " + texte + "\n")
        if texte != o.get or o.silence:
            continue
        ligne = "%d,%r,%d" % (n, n / 4, -n)
        if o.enorme and n == 0:
            corps = (ligne + "\r\n").encode() + b"9" * (65507 - len(ligne) - 2)
        else:
            corps = ligne.encode()
        carte.sendto(corps, demandeur)
        journal.write("E " + ligne + "\n")
        if voisin:
            voisin.sendto(b"999,999,999", demandeur)
            journal.write("X 999\n")
        n += 1
    journal.write("F fin\n")


if __name__ == "__main__":
    main()
