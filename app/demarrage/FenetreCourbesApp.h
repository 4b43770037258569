#pragma once
// The curve digitiser window's slot among the measuring forms, with its host.
void EnregistreFenetreCourbes();
