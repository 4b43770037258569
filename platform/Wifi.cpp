/*
 * Talks to NetworkManager through blocking D-Bus calls. Liste finds the Wi-Fi cards and remembers
 * one, Rejoint asks for a connection on it and keeps the two object paths of the reply,
 * EtatConnexion reads the state behind one of them, and Quitte uses both to undo the join. Rejoint
 * returns before the connection is up, so the caller has to poll EtatConnexion until it gives
 * Associe or Echec.
 */
#include "platform/Wifi.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

#include "platform/MessagesReseau.h"
#include "platform/TexteQt.h"

using TparametresNM = QMap<QString, QVariantMap>;
// Lets the nested map travel inside a QVariant, as the D-Bus call in Rejoint needs.
Q_DECLARE_METATYPE(TparametresNM)

namespace {
constexpr char ServiceNM[] = "org.freedesktop.NetworkManager";
constexpr char CheminNM[] = "/org/freedesktop/NetworkManager";
constexpr char Proprietes[] = "org.freedesktop.DBus.Properties";
constexpr unsigned TypeWifi = 2;           // NM_DEVICE_TYPE_WIFI
constexpr unsigned ActiveActivee = 2;      // NM_ACTIVE_CONNECTION_STATE_ACTIVATED
constexpr unsigned ActiveEnArret = 3;      // NM_ACTIVE_CONNECTION_STATE_DEACTIVATING, then DEACTIVATED

class TwifiNM : public IWifi {
public:
  // Without this registration Qt cannot marshal the map of maps that holds the connection
  // settings.
  TwifiNM() : bus_(QDBusConnection::systemBus()) { qDBusRegisterMetaType<TparametresNM>(); }
  ~TwifiNM() override { Quitte(); }

  // Gives one entry per access point, so a name served by several appears several times. A true
  // result may come with an empty list.
  bool Liste(std::vector<TreseauWifi>& reseaux, QString& erreur) override {
    reseaux.clear();
    if (!Service(erreur)) return false;
    const std::vector<QString> cartes = CartesWifi(erreur);
    if (cartes.empty()) return false;
    for (const QString& c : cartes) {
      QDBusInterface sans(ServiceNM, c, "org.freedesktop.NetworkManager.Device.Wireless", bus_);
      // The scan goes on in the service while the list is read, so new networks may show only at a
      // later call.
      sans.call("RequestScan", QVariantMap());  // refused while a scan runs: the last list serves
      const QDBusReply<QList<QDBusObjectPath>> points = sans.call("GetAllAccessPoints");
      if (!points.isValid()) continue;
      for (const QDBusObjectPath& p : points.value()) {
        QDBusInterface ap(ServiceNM, p.path(), "org.freedesktop.NetworkManager.AccessPoint", bus_);
        TreseauWifi r;
        r.ssid = QString::fromUtf8(ap.property("Ssid").toByteArray());
        // Open means no WPA or RSN flags and the privacy bit clear; that last bit is what tells a
        // WEP network from an open one.
        r.ouvert = ap.property("WpaFlags").toUInt() == 0 && ap.property("RsnFlags").toUInt() == 0 &&
                   (ap.property("Flags").toUInt() & 1) == 0;
        r.signal = ap.property("Strength").toInt();
        // Hidden networks announce an empty name and could not be joined by name.
        if (!r.ssid.isEmpty()) reseaux.push_back(r);
      }
      // With several cards, the last one whose list could be read is the one Rejoint uses.
      carte_ = c;
    }
    return true;
  }

  bool Rejoint(const QString& ssid, QString& erreur) override {
    // Leaves the previous network first, since the paths kept for it are overwritten below.
    Quitte();
    if (!Service(erreur)) return false;
    if (carte_.isEmpty()) {
      const std::vector<QString> cartes = CartesWifi(erreur);
      if (cartes.empty()) return false;
      carte_ = cartes.front();
    }
    TparametresNM p;
    // Without autoconnect set to false, the service could rejoin this network by itself later.
    p["connection"] = QVariantMap{{"type", "802-11-wireless"}, {"id", ssid}, {"autoconnect", false}};
    // The service expects the name as raw bytes here, not as a string.
    p["802-11-wireless"] = QVariantMap{{"ssid", ssid.toUtf8()}, {"mode", "infrastructure"}};
    QDBusInterface nm(ServiceNM, CheminNM, ServiceNM, bus_);
    // The path "/" names no particular access point and leaves the choice to the service.
    const QDBusMessage m = nm.call("AddAndActivateConnection", QVariant::fromValue(p),
                                   QVariant::fromValue(QDBusObjectPath(carte_)), QVariant::fromValue(QDBusObjectPath("/")));
    if (m.type() == QDBusMessage::ErrorMessage || m.arguments().size() < 2) {
      erreur = qs(MsgWifiRefuse).arg(ssid, m.errorMessage());
      return false;
    }
    // The reply holds the stored settings first, then the active connection; Quitte needs both.
    reglage_ = m.arguments().at(0).value<QDBusObjectPath>().path();
    active_ = m.arguments().at(1).value<QDBusObjectPath>().path();
    ssid_ = ssid;
    return true;
  }

  Etat EtatConnexion(QString& erreur) override {
    if (active_.isEmpty()) return Aucun;
    QDBusInterface a(ServiceNM, active_, "org.freedesktop.NetworkManager.Connection.Active", bus_);
    const QVariant v = a.property("State");
    // An unreadable state counts as a failure too, because the service removes the object once the
    // connection has ended. States 0 and 1 fall through to EnCours.
    if (!v.isValid() || v.toUInt() >= ActiveEnArret) {
      erreur = qs(MsgWifiEchec).arg(ssid_);
      return Echec;
    }
    return v.toUInt() == ActiveActivee ? Associe : EnCours;
  }

  // Deactivates before deleting the settings, then forgets both paths, so a second call does
  // nothing. The card is kept for the next join.
  void Quitte() override {
    if (!active_.isEmpty()) {
      QDBusInterface nm(ServiceNM, CheminNM, ServiceNM, bus_);
      nm.call("DeactivateConnection", QVariant::fromValue(QDBusObjectPath(active_)));
    }
    // the connection this program added, not a profile of the user's
    if (!reglage_.isEmpty()) {
      QDBusInterface c(ServiceNM, reglage_, "org.freedesktop.NetworkManager.Settings.Connection", bus_);
      c.call("Delete");
    }
    active_.clear();
    reglage_.clear();
  }

private:
  bool Service(QString& erreur) {
    if (!bus_.isConnected()) {
      erreur = qs(MsgWifiIndisponible).arg(bus_.lastError().message());
      return false;
    }
    QDBusInterface nm(ServiceNM, CheminNM, ServiceNM, bus_);
    if (!nm.isValid()) {
      erreur = qs(MsgWifiIndisponible).arg(nm.lastError().message());
      return false;
    }
    return true;
  }
  // An empty result comes with erreur filled, so callers test only for emptiness.
  std::vector<QString> CartesWifi(QString& erreur) {
    std::vector<QString> r;
    QDBusInterface nm(ServiceNM, CheminNM, ServiceNM, bus_);
    const QDBusReply<QList<QDBusObjectPath>> appareils = nm.call("GetDevices");
    if (!appareils.isValid()) {
      erreur = qs(MsgWifiIndisponible).arg(appareils.error().message());
      return r;
    }
    for (const QDBusObjectPath& p : appareils.value()) {
      QDBusInterface d(ServiceNM, p.path(), "org.freedesktop.NetworkManager.Device", bus_);
      if (d.property("DeviceType").toUInt() == TypeWifi) r.push_back(p.path());
    }
    if (r.empty()) erreur = qs(MsgWifiAucuneCarte);
    return r;
  }
  QDBusConnection bus_;
  QString carte_, active_, reglage_, ssid_;
};

// Not owned: whoever sets it keeps the object alive while it is in place.
IWifi* gWifi = nullptr;
}  // namespace

std::unique_ptr<IWifi> WifiNetworkManager() { return std::make_unique<TwifiNM>(); }

IWifi& wifi() {
  // never destroyed: its bus connection must not outlive the application object at exit
  static IWifi* const systeme = WifiNetworkManager().release();
  return gWifi ? *gWifi : *systeme;
}
void DefinitWifi(IWifi* w) { gWifi = w; }
