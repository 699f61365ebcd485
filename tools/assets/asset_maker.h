#pragma once
#include <string>

// Writes every picture, sound and music file of the game under outDir (creating its folders).
// Returns an empty string on success, otherwise what went wrong.
std::string makeAssets(const std::string& outDir);
