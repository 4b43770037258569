#pragma once
// The parameters graph's slot among the child windows, its document section and model text, and its host over the
// main window.
void EnregistreFenetreParam();
