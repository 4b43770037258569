#pragma once
// Times an outside program (the ffmpeg command line...) run with these arguments, without a shell: seconds of wall
// clock from its start to its end, its output thrown away; NaN when it cannot start or fails.
#include <string>
#include <vector>

double TempsCommande(const std::vector<std::string>& arguments);
