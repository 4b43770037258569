// Point par point avec une commande d'étalonnage : "Set" prend la valeur courante comme zéro.
float zero = 0;

void setup() {
  Serial.begin(9600);
}

void loop() {
  float u = analogRead(A0) * 5.0 / 1023;
  if (Serial.available()) {
    String commande = Serial.readStringUntil('\n');
    commande.trim();
    if (commande == "Set") zero = u;
  }
  Serial.println(u - zero);
  delay(200);
}
