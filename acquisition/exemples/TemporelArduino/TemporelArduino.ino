// Acquisition temporelle, temps géré par Vexmetra : une ligne de valeurs toutes les 10 ms.
void setup() {
  Serial.begin(9600);
}

void loop() {
  Serial.print(analogRead(A0) * 5.0 / 1023);
  Serial.print(",");
  Serial.println(analogRead(A1) * 5.0 / 1023);
  delay(10);
}
