// Acquisition temporelle, temps fourni par la carte (première colonne, en secondes) ;
// "S" lance l'envoi des mesures, "a" l'arrête.
bool actif = false;

void setup() {
  Serial.begin(9600);
}

void loop() {
  if (Serial.available()) {
    char c = Serial.read();
    if (c == 'S') actif = true;
    if (c == 'a') actif = false;
  }
  if (actif) {
    Serial.print(millis() / 1000.0, 3);
    Serial.print(",");
    Serial.println(analogRead(A0) * 5.0 / 1023);
  }
  delay(10);
}
