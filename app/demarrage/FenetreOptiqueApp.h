#pragma once
// The light intensity window's slot among the measuring forms, its host, and the reader of picture files.
void EnregistreFenetreOptique();
