#pragma once
// The 3-D graph's slot among the child windows, over the main window.
void EnregistreFenetreGraphe3D();
