# Acquisition temporelle, temps fourni par la carte (première colonne, en secondes) ;
# "D" lance l'envoi des mesures, "F" l'arrête (115200 bauds).
from microbit import accelerometer, running_time, sleep, uart

actif = False
while True:
    if uart.any():
        commande = uart.read().strip()
        if commande == b"D":
            actif = True
        elif commande == b"F":
            actif = False
    if actif:
        print("{},{}".format(running_time() / 1000, accelerometer.get_x()))
    sleep(10)
