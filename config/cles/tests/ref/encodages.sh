#!/bin/sh
# derivee_cp1252.ini: the same settings as derivee_utf8.ini in Windows-1252 with CR LF, as a Windows program
# writes them; made with Debian's iconv. Run "sh encodages.sh" in this folder.
iconv -f UTF-8 -t CP1252 derivee_utf8.ini | sed 's/$/\r/' > derivee_cp1252.ini
