#pragma once
// What a reload checks before it reads anything: the files the game reads
// again, with lint's checks (the library korvane2-tool lint is made of), so
// that a broken file leaves the running scene as it was.
#include <cstdint>
#include <string>
#include <vector>

// The files a reload reads, named as lint names them (a package's path and
// an entry name, or a loose file's path): the three packages' structure, the
// front end's sounds, and with a scene (withScene) its description and level,
// and the language table.
std::vector<std::string> ReloadFiles(bool withScene, uint32_t sceneNumber);

// Checks the files below dataDirectory (a host path, '/'-ended): every
// finding, one line each as lint prints it, into *findings. False when one of
// them is an error.
bool CheckReloadFiles(const std::string& dataDirectory, const std::vector<std::string>& files,
                      std::string* findings);
