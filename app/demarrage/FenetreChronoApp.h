#pragma once
// The chronophotograph window's slot among the measuring forms, with its host.
void EnregistreFenetreChrono();
