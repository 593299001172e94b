// The one entry of each tool. The program's own main (wmain on Windows, so that no argument
// passes through the ANSI code page) hands ToolMain the arguments in UTF-8, the program's name
// first; ToolMain returns the exit code.
#pragma once

#include <string>
#include <vector>

int ToolMain(const std::vector<std::string>& arguments);
