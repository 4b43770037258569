# Point par point : une ligne de valeurs séparées par des virgules (115200 bauds).
from microbit import accelerometer, sleep

while True:
    x, y, z = accelerometer.get_values()
    print("{},{},{}".format(x, y, z))
    sleep(200)
