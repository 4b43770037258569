#pragma once
// The video measuring window's slot among the measuring forms, its host, and the reader of the video files.
void EnregistreFenetreVideo();
