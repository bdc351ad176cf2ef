#pragma once
// The driver commands that read the game's state.

#include <string>

namespace desktop {

class Driver;

// Adds `globals` to the driver.
void addGameDriverCommands(Driver& driver);
// Every ex_ variable by its own name: numbers and bytes as numbers, text buffers as their text up
// to the first zero, byte tables as lower-case hex.
std::string globalsJson();

}  // namespace desktop
