#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace qf {

/// Runs the program that the first argument names, without a shell, and waits for it. Its complaints go to the file
/// `log`. Throws `Error`, with those complaints, unless it succeeds.
void RunProgram(std::vector<std::string> arguments, const Path& log);

}  // namespace qf
