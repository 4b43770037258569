#pragma once
// The opening steps the XML readers of documents share: the stream over a text or over a file, and the prologue
// read up to the root element. No DTD entity is ever expanded: a document that declares entities is unreadable.
#include <QXmlStreamReader>
#include <functional>
#include <string>
#include <string_view>

using TlectureXml = std::function<bool(QXmlStreamReader&)>;

// lit over the stream of the text; its answer.
bool LitTexteXml(std::string_view contenu, const TlectureXml& lit);
// lit over the stream of the file; a file that cannot be opened runs siNonOuvert (when given) and is the reading
// error of files, shown.
bool LitFichierXml(const std::string& nom, const TlectureXml& lit, const std::function<void()>& siNonOuvert = {});

enum class TracineXml { Trouvee, Absente, Illisible };
// Reads up to the root element, then the current token. Illisible: entities declared, or an error of the XML.
TracineXml LitPrologueXml(QXmlStreamReader& x);
