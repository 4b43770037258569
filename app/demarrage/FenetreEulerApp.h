#pragma once
// The Euler window's slot among the child windows, its host over the main window, and its document section's
// entry (registered at once: reading the section opens the window).
void EnregistreFenetreEuler();
