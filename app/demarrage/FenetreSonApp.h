#pragma once
// The sound window's slot among the measuring forms, its host, and the reader of the sound files.
void EnregistreFenetreSon();
