# Point par point avec une commande d'étalonnage : "Z" prend la valeur courante comme zéro (115200 bauds).
from microbit import accelerometer, sleep, uart

zero = 0
while True:
    x = accelerometer.get_x()
    if uart.any():
        if uart.read().strip() == b"Z":
            zero = x
    print(x - zero)
    sleep(200)
