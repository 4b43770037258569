#pragma once
// Texts of the program as XML character data: UTF-8 in, without the characters that XML 1.0 cannot hold (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF), which would make the file unreadable.
#include <QString>
#include <string_view>

QString TexteXml(std::string_view utf8);
QString TexteXml(QString texte);
