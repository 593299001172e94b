// A Windows command line as words: how the C run-time of Windows programs splits one, and how
// to quote a word so that it comes back whole. Portable, so that both the installer's and the
// uninstaller's switches are read and tested the same way everywhere.
#pragma once

#include <string>
#include <vector>

// Splits a command line as the C run-time of Windows programs does: spaces and tabs separate,
// double quotes group, 2n backslashes before a quote stand for n and the quote groups, 2n+1 for
// n and a literal quote. The first argument (the program) ends at its closing quote or the first
// blank, backslashes taken as they are.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// One argument quoted so that SplitCommandLine gives it back whole.
std::string QuoteArgument(const std::string& argument);
