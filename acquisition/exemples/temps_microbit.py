# Acquisition temporelle, temps géré par Vexmetra : une ligne toutes les 10 ms (115200 bauds).
from microbit import accelerometer, sleep

while True:
    x, y, z = accelerometer.get_values()
    print("{},{},{}".format(x, y, z))
    sleep(10)
