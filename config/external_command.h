// What a PreExec or PostExec command of install.xml becomes before it is started by the elevated
// installer: its parameters as words whose variables cannot add or change words, and the places
// a program named without a folder is looked for. Portable, so that the rules are tested alone.
#pragma once

#include <string>
#include <vector>

class DefineTable;

// The parameters as the program is to get them: Params split into words as a command line is
// (before expansion, so a quoted word of the package stays one word), each word expanded, and
// the words joined with single spaces. A word the package wrote out is kept as written where
// that gives it back whole (so "installed>" stays a redirection for cmd.exe); a word that names a
// variable is quoted (QuoteArgument) unless its value holds nothing but letters, digits and
// characters no command-line reader treats specially. An install folder with spaces, quotes or
// cmd.exe's & | < > therefore arrives as one word, as it is.
std::string CommandParameters(const std::string& params, const DefineTable& defines);

// True for a program named without any folder or drive ("cmd.exe", "setup"), which Windows would
// look for in the current folder and along PATH, both of which a standard user may control.
bool IsBareProgramName(const std::string& program);

// The full paths a bare program name is looked for at, in order: in each folder given (the
// system folder, the Windows folder, the game folder; empty ones are skipped), the name as
// written, then with ".exe" when it has no extension.
std::vector<std::string> BareProgramCandidates(const std::string& program, const std::vector<std::string>& folders);
