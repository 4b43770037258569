// Oscilloscope lent pour Vexmetra (Arduino Curie 101) : la carte échantillonne A0 (et A1 avec "C2") à la période demandée
// et envoie une trame de 1024 lignes "temps en µs,A0[,A1]" à chaque "Start".
// Commandes reçues, terminées par LF : "T" + période en µs, "C1" ou "C2", "H0" relaxé, "H1" seuil montant,
// "H2" seuil descendant, "G" + seuil (valeur brute), "Start", "Stop".
const long vitesse = 115200;
const int NMAX = 1024;
unsigned long periode = 500;
int voies = 2, synchro = 0, seuil = 512;
uint16_t a0[NMAX], a1[NMAX];
String commande;

void setup() {
  Serial.begin(vitesse);

}

// attend le passage du seuil sur A0 (au plus une seconde)
void declenche() {
  if (synchro == 0) return;
  const unsigned long debut = millis();
  int avant = analogRead(A0);
  while (millis() - debut < 1000) {
    const int v = analogRead(A0);
    if ((synchro == 1 && avant < seuil && v >= seuil) || (synchro == 2 && avant > seuil && v <= seuil)) return;
    avant = v;
  }
}

void trame() {
  declenche();
  unsigned long t = micros();
  for (int i = 0; i < NMAX; ++i) {
    while (micros() - t < periode) {}
    t += periode;
    a0[i] = analogRead(A0);
    if (voies == 2) a1[i] = analogRead(A1);
  }
  for (int i = 0; i < NMAX; ++i) {
    if (Serial.available() && Serial.peek() == 'S') return;  // "Stop"
    Serial.print((unsigned long)i * periode);
    Serial.print(',');
    Serial.print(a0[i]);
    if (voies == 2) {
      Serial.print(',');
      Serial.print(a1[i]);
    }
    Serial.print('\r');
  }
}

void loop() {
  while (Serial.available()) {
    const char c = Serial.read();
    if (c != '\n') {
      commande += c;
      continue;
    }
    commande.trim();
    if (commande.startsWith("T")) periode = commande.substring(1).toInt();
    else if (commande == "C1" || commande == "C2") voies = commande.charAt(1) - '0';
    else if (commande.startsWith("H")) synchro = commande.substring(1).toInt();
    else if (commande.startsWith("G")) seuil = commande.substring(1).toInt();
    else if (commande == "Start") trame();
    commande = "";
  }
}
