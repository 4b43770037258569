#!/usr/bin/python3
"""A scope board for the scope window's tests: over one end of a pseudo-terminal pair (python3-serial, --serie)
or on its own loopback address with the board's port number (standard socket, --udp).

Commands, ended by LF over the serial link, one per datagram over UDP: "T<period µs>", "C1", "C2", "H<mode>",
"G<level>", "Start" (one frame), "Stop" (the frame under way ends). Over UDP each command is answered with "OK",
or "Busy" for the commands named by --occupe; over the serial link nothing is answered. A frame is --points lines
"t,a[,b]": t the board's time in microseconds (i * period + --decalage), a and b integer samples of a band-limited
signal, 512 + 300 sin(2 pi f1 t) and 512 + 200 cos(2 pi f2 t), f1 = rate / 16 and f2 = rate / 10, below a quarter
of the rate. Lines go out at --cadence lines per second (0: at once), each in its own datagram over UDP.
With --etranger a neighbour on 127.0.0.3, same port, sends "999,999,999" and "Busy" to the window after each answer.
Log: "P <port>" once ready, "R <command>" received, "E <line>" sent, "V <line>" the same line as the hand-over must
convert it (time in seconds, each sample through Python's evaluation of --formule), "F <n>" after frame n. It stops by itself after
--trames frames or --duree seconds.
"""
import argparse
import math
import select
import socket
import time


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--serie", help="the board's end of the pseudo-terminal pair")
    a.add_argument("--udp", type=int, help="the board's port number")
    a.add_argument("--adresse", default="127.0.0.2")
    a.add_argument("--points", type=int, default=300)
    a.add_argument("--decalage", type=int, default=0)
    a.add_argument("--cadence", type=float, default=0)
    a.add_argument("--occupe", default="")
    a.add_argument("--etranger", action="store_true")
    a.add_argument("--trames", type=int, default=1000)
    a.add_argument("--duree", type=float, default=20.0)
    a.add_argument("--formule", default="V*5.0/1024")
    a.add_argument("--journal", required=True)
    o = a.parse_args()

    journal = open(o.journal, "w", buffering=1)
    fenetre = None
    voisin = None
    if o.serie:
        import serial

        port = serial.Serial(o.serie, 115200, timeout=0)
        lecture = port.fileno()
        journal.write("P serie\n")
    else:
        carte = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        carte.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
        carte.bind((o.adresse, o.udp))
        lecture = carte.fileno()
        if o.etranger:
            voisin = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            voisin.bind(("127.0.0.3", o.udp))
        journal.write("P %d\n" % o.udp)

    def envoie(texte):
        if o.serie:
            port.write(texte.encode("cp1252") + b"\r\n")
        else:
            carte.sendto(texte.encode("cp1252"), fenetre)

    periode, voies = 500, 2
    occupe = set(c for c in o.occupe.split(",") if c)
    recu = b""
    trame = None  # index of the next line of the frame under way
    trames = 0
    debut = time.monotonic()
    prochaine = debut

    def commande(c):
        nonlocal periode, voies, trame
        journal.write("R " + c + "\n")
        if not o.serie:
            envoie("Busy" if c in occupe else "OK")
            if voisin is not None:
                voisin.sendto(b"999,999,999", fenetre)
                voisin.sendto(b"Busy", fenetre)
        if c in occupe:
            return
        if c.startswith("T") and c[1:].isdigit():
            periode = int(c[1:])
        elif c in ("C1", "C2"):
            voies = int(c[1])
        elif c == "Start":
            trame = 0
        elif c == "Stop":
            trame = None

    while trames < o.trames and time.monotonic() - debut < o.duree:
        attente = 0.05 if trame is None else 0
        pret, _, _ = select.select([lecture], [], [], attente)
        if pret:
            if o.serie:
                recu += port.read(256)
                while b"\n" in recu:
                    l, recu = recu.split(b"\n", 1)
                    commande(l.decode("cp1252").strip())
            else:
                donnees, fenetre = carte.recvfrom(65535)
                commande(donnees.decode("cp1252"))
            continue
        if trame is None:
            continue
        if o.cadence > 0:
            maintenant = time.monotonic()
            if maintenant < prochaine:
                continue
            prochaine = max(prochaine + 1 / o.cadence, maintenant - 0.01)
        t = trame * periode + o.decalage
        f1, f2 = 1e6 / periode / 16, 1e6 / periode / 10
        champs = [t, round(512 + 300 * math.sin(2 * math.pi * f1 * t / 1e6))]
        if voies == 2:
            champs.append(round(512 + 200 * math.cos(2 * math.pi * f2 * t / 1e6)))
        ligne = ",".join(str(c) for c in champs)
        envoie(ligne)
        journal.write("E " + ligne + "\n")
        convertis = [t / 1e6] + [eval(o.formule, {}, {"V": float(v)}) for v in champs[1:]]
        journal.write("V " + ",".join(repr(c) for c in convertis) + "\n")
        trame += 1
        if trame >= o.points:
            trames += 1
            journal.write("F %d\n" % trames)
            trame = None


main()
