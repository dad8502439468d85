#pragma once
// Test support: a temporary HOME with the companion extension installed where the error
// bridge looks for it. Set it up before the bridge is initialised.
#include <string>

namespace fern_test {

// Creates a fresh temporary folder, installs the companion stand-in below it at the
// bridge's path, sets HOME to it and returns it.
std::string install_companion_home();

// Creates a fresh temporary folder without the companion, sets HOME to it and returns it.
std::string empty_home();

// Path of the built companion stand-in.
const char* companion_library_path();

}  // namespace fern_test
