// Oscilloscope lent pour Vexmetra par le réseau Wi-Fi (MKR1010) : chaque commande reçue en datagramme sur le port
// 2390 est acquittée par "OK" ; à chaque "Start" la carte échantillonne A0 (et A1 avec
// "C2") à la période demandée et envoie 512 lignes "temps en µs,A0[,A1]", une par datagramme.
// Commandes : "T" + période en µs, "C1" ou "C2", "H0" relaxé, "H1" seuil montant, "H2" seuil descendant,
// "G" + seuil, "Start", "Stop". Régler le nom et la clé du réseau, puis donner l'adresse affichée dans "Options".
#include <WiFiNINA.h>
#include <WiFiUdp.h>

const char reseau[] = "reseau-de-la-classe";
const char cle[] = "cle-du-reseau";
const unsigned int port = 2390;
const int NMAX = 512;
WiFiUDP udp;
char commande[32];
unsigned long periode = 500;
int voies = 2, synchro = 0, seuil = 512;
uint16_t a0[NMAX], a1[NMAX];

void repond(const char* texte) {
  udp.beginPacket(udp.remoteIP(), udp.remotePort());
  udp.print(texte);
  udp.endPacket();
}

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
  char ligne[32];
  for (int i = 0; i < NMAX; ++i) {
    if (voies == 2) snprintf(ligne, sizeof ligne, "%lu,%u,%u", (unsigned long)i * periode, a0[i], a1[i]);
    else snprintf(ligne, sizeof ligne, "%lu,%u", (unsigned long)i * periode, a0[i]);
    repond(ligne);
  }
}

void setup() {
  Serial.begin(115200);
  while (WiFi.begin(reseau, cle) != WL_CONNECTED) delay(1000);
  Serial.println(WiFi.localIP());
  udp.begin(port);
}

void loop() {
  const int n = udp.parsePacket();
  if (n <= 0) return;
  const int lu = udp.read(commande, sizeof commande - 1);
  commande[lu > 0 ? lu : 0] = 0;
  repond("OK");
  if (commande[0] == 'T') periode = atol(commande + 1);
  else if (!strcmp(commande, "C1") || !strcmp(commande, "C2")) voies = commande[1] - '0';
  else if (commande[0] == 'H') synchro = atoi(commande + 1);
  else if (commande[0] == 'G') seuil = atoi(commande + 1);
  else if (!strcmp(commande, "Start")) trame();
}
