#pragma once
// The rotation a phone recorded in a video: quarter turns clockwise to show it upright (1: 90°, 2: 180°,
// -1: 270°), from the display matrix of the first video stream, else its "rotate" tag; 0 when none or when the
// file cannot be read. Read in-process: no command line, no child process.
#include <string>

int LitRotation(const std::string& nomFichier);
