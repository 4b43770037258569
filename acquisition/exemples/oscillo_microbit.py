# Oscilloscope lent pour Vexmetra (micro:bit, MicroPython) : la carte échantillonne pin0 (et pin1 avec "C2") à la
# période demandée et envoie une trame de 256 lignes "temps en µs,pin0[,pin1]" à chaque "Start".
# Commandes reçues, terminées par LF : "T" + période en µs, "C1" ou "C2", "H0" relaxé, "H1" seuil montant,
# "H2" seuil descendant, "G" + seuil, "Start", "Stop".
from microbit import pin0, pin1, uart
import utime

NMAX = 256
periode, voies, synchro, seuil = 500, 2, 0, 512
a0 = [0] * NMAX
a1 = [0] * NMAX
uart.init(baudrate=115200)


def declenche():
    if synchro == 0:
        return
    debut = utime.ticks_ms()
    avant = pin0.read_analog()
    while utime.ticks_diff(utime.ticks_ms(), debut) < 1000:
        v = pin0.read_analog()
        if (synchro == 1 and avant < seuil <= v) or (synchro == 2 and avant > seuil >= v):
            return
        avant = v


def trame():
    declenche()
    t = utime.ticks_us()
    for i in range(NMAX):
        while utime.ticks_diff(utime.ticks_us(), t) < periode:
            pass
        t = utime.ticks_add(t, periode)
        a0[i] = pin0.read_analog()
        if voies == 2:
            a1[i] = pin1.read_analog()
    for i in range(NMAX):
        ligne = "%d,%d" % (i * periode, a0[i])
        if voies == 2:
            ligne += ",%d" % a1[i]
        uart.write(ligne + "\r")


commande = ""
while True:
    c = uart.read(1)
    if not c:
        continue
    c = chr(c[0])
    if c != "\n":
        commande += c
        continue
    commande = commande.strip()
    if commande.startswith("T"):
        periode = int(commande[1:])
    elif commande in ("C1", "C2"):
        voies = int(commande[1])
    elif commande.startswith("H"):
        synchro = int(commande[1:])
    elif commande.startswith("G"):
        seuil = int(commande[1:])
    elif commande == "Start":
        trame()
    commande = ""
