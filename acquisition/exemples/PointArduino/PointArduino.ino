// Point par point : une ligne de valeurs séparées par des virgules, lue par Vexmetra à chaque "Acquisition".
void setup() {
  Serial.begin(9600);
}

void loop() {
  Serial.print(analogRead(A0) * 5.0 / 1023);
  Serial.print(",");
  Serial.println(analogRead(A1) * 5.0 / 1023);
  delay(200);
}
