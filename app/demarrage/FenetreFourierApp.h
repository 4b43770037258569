#pragma once
// The Fourier window's slot among the child windows, and its host over the main window and its dialogs.
void EnregistreFenetreFourier();
