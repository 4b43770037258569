#!/usr/bin/python3
"""A serial board for the acquisition tests, over one end of a pseudo-terminal pair (python3-serial).

It prints lines of comma-separated numbers ended by CR LF, as a board sketch does with println():
  flux   lines at a set rate (0: as fast as the link takes them), after the start command when one is given,
         until the stop command; with --temps-carte the first column is the board's time in seconds
  point  one line in answer to each point command
Each line sent is numbered n = 0, 1, ...: its fields are n, n / 4, -n (after the time column when there is one).
A calibration command ("Set", "Z") is logged and shifts nothing. --mauvaise-vitesse sends bytes as a link at the
wrong speed shows them, before the lines. It logs "E <line>" for what it sent and "R <command>" for what it received,
and stops by itself after --nombre lines or --duree seconds.
"""
import argparse
import random
import time

import serial


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--port", required=True)
    a.add_argument("--mode", choices=["flux", "point"], default="flux")
    a.add_argument("--cadence", type=float, default=50.0, help="lines per second, 0: as fast as possible")
    a.add_argument("--nombre", type=int, default=100000)
    a.add_argument("--duree", type=float, default=20.0)
    a.add_argument("--temps-carte", action="store_true")
    a.add_argument("--start", default="")
    a.add_argument("--stop", default="")
    a.add_argument("--point", default="P")
    a.add_argument("--mauvaise-vitesse", action="store_true")
    a.add_argument("--journal", required=True)
    o = a.parse_args()

    port = serial.Serial(o.port, 115200, timeout=0)
    journal = open(o.journal, "w", buffering=1)
    debut = time.monotonic()
    n = 0
    recu = b""
    envoie = o.mode == "flux" and not o.start
    if o.mauvaise_vitesse:
        hasard = random.Random(7)
        port.write(bytes(hasard.randrange(256) for _ in range(200)) + b"\r\n")
        journal.write("G\n")

    def ligne():
        nonlocal n
        champs = []
        if o.temps_carte:
            champs.append(repr(10 + n / o.cadence if o.cadence > 0 else 10 + n / 1000))
        champs += [str(n), repr(n / 4), str(-n)]
        texte = ",".join(champs)
        port.write(texte.encode() + b"\r\n")
        journal.write("E " + texte + "\n")
        n += 1

    prochaine = debut
    while n < o.nombre and time.monotonic() - debut < o.duree:
        recu += port.read(256)
        while True:
            fins = [i for i in (recu.find(b"\r"), recu.find(b"\n")) if i >= 0]
            if not fins:
                break
            i = min(fins)
            commande, recu = recu[:i].decode("cp1252", "replace"), recu[i + 1:]
            if not commande:
                continue
            journal.write("R " + commande + "\n")
            if o.mode == "point" and commande == o.point:
                ligne()
            elif commande == o.start and o.start:
                envoie = True
            elif commande == o.stop and o.stop:
                envoie = False
        if envoie:
            if o.cadence <= 0:
                ligne()
                port.flush()
                continue
            if time.monotonic() >= prochaine:
                ligne()
                prochaine += 1 / o.cadence
        time.sleep(0.001 if o.cadence > 0 else 0)
    port.flush()
    journal.write("FIN\n")
    time.sleep(0.2)


if __name__ == "__main__":
    main()
