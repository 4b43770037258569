// Carte sur le réseau Wi-Fi de la classe (MKR1010, ESP32...) : à chaque datagramme "Get" reçu sur le port 2390,
// elle répond au demandeur par une ligne de valeurs séparées par des virgules. Les autres textes sont des commandes.
// Régler le nom et la clé du réseau, puis donner l'adresse affichée dans "Options" de Vexmetra.
#if defined(ESP32)
#include <WiFi.h>
#else
#include <WiFiNINA.h>
#endif
#include <WiFiUdp.h>

const char reseau[] = "reseau-de-la-classe";
const char cle[] = "cle-du-reseau";
const unsigned int port = 2390;
WiFiUDP udp;
char demande[64];

void setup() {
  Serial.begin(9600);
  while (WiFi.begin(reseau, cle) != WL_CONNECTED) delay(1000);
  Serial.println(WiFi.localIP());
  udp.begin(port);
}

void loop() {
  const int n = udp.parsePacket();
  if (n <= 0) return;
  const int lu = udp.read(demande, sizeof demande - 1);
  demande[lu > 0 ? lu : 0] = 0;
  if (strcmp(demande, "Get") != 0) return;  // une commande : à traiter ici
  udp.beginPacket(udp.remoteIP(), udp.remotePort());
  udp.print(analogRead(A0) * 3.3 / 4095);
  udp.print(",");
  udp.print(analogRead(A1) * 3.3 / 4095);
  udp.endPacket();
}
