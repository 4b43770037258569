#pragma once
// The statistics window's slot among the child windows, its host over the main window, and the entry that opens it
// when a document holds its section before it exists.
void EnregistreFenetreStatistique();
