#pragma once
// Keeps the libraries under the SDL drivers from writing to the terminal.
//
// Without a display or a sound card SDL tries its back ends one after the
// other, and their libraries report every failure on stderr: ALSA a dozen lines
// per device it probes ("ALSA lib confmisc.c:855:(parse_card) cannot find card
// '0'"), the Wayland client a line when it has no runtime directory, SDL its own
// log. The kit tells the player what matters itself ("there is no display",
// "no sound device: playing without sound"). KitQuietSdlLibraries, called before
// each SDL subsystem starts, gives ALSA's and Wayland's error logs and SDL's log
// output a handler that drops what they say. The libraries are looked up with
// dlopen under the names SDL loads them by, so they are the instances SDL then
// uses; a library that is not installed needs no silencing. Runs once a process.
void KitQuietSdlLibraries();
