// Carte ESP32 point d'accès : elle crée le réseau "ESP32-Vexmetra" (ouvert) et répond à la page "/L" par une
// ligne de valeurs séparées par des virgules. Vexmetra rejoint ce réseau et demande la page à l'adresse 192.168.4.1.
#include <WiFi.h>
#include <WebServer.h>

WebServer serveur(80);

void valeurs() {
  String ligne = String(analogRead(34) * 3.3 / 4095) + "," + String(analogRead(35) * 3.3 / 4095) + "\n";
  serveur.send(200, "text/plain", ligne);
}

void setup() {
  WiFi.softAP("ESP32-Vexmetra");
  serveur.on("/L", valeurs);
  serveur.begin();
}

void loop() {
  serveur.handleClient();
}
