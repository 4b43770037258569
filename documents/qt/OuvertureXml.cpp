/*
 * Builds an XML stream over a text or a file, hands it to a reading function and returns that
 * function's answer. The openers do not read the prologue: the reading function calls
 * LitPrologueXml first, then walks the elements under the root.
 */
#include "documents/qt/OuvertureXml.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include "documents/lecture/LectureCommun.h"
#include "fileio/MessagesFichier.h"

bool LitTexteXml(std::string_view contenu, const TlectureXml& lit) {
  QXmlStreamReader x(QByteArray(contenu.data(), static_cast<qsizetype>(contenu.size())));
  return lit(x);
}

bool LitFichierXml(const std::string& nom, const TlectureXml& lit, const std::function<void()>& siNonOuvert) {
  QFile f(QString::fromStdString(nom));
  if (!f.open(QIODevice::ReadOnly)) {
    if (siNonOuvert) siNonOuvert();
    return lecture::Echec(MsgErreurLectureFichier);
  }
  // The stream pulls from f as it goes, so lit must finish before this function returns.
  QXmlStreamReader x(&f);
  return lit(x);
}

TracineXml LitPrologueXml(QXmlStreamReader& x) {
  while (!x.atEnd()) {
    switch (x.readNext()) {
      case QXmlStreamReader::DTD:
        if (!x.entityDeclarations().isEmpty()) return TracineXml::Illisible;
        break;
      case QXmlStreamReader::StartElement: return TracineXml::Trouvee;
      default: break;
    }
  }
  return x.hasError() ? TracineXml::Illisible : TracineXml::Absente;
}
