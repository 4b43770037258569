#pragma once
// A unit that starts with "/" ("/s") stays with its value in the windows that wrap their texts: the blank before it
// becomes non-breaking. Only what is shown changes: the texts kept in documents and reports keep their blanks.
#include <QString>

inline QString UniteInsecable(QString t) {
  for (qsizetype i = 0; i + 1 < t.size(); ++i)
    if (t[i] == u' ' && t[i + 1] == u'/') t[i] = QChar(0x00A0);
  return t;
}
