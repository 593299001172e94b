// Strings in YAML, as `mksetup winget` writes them: every one double-quoted, so that no value
// can turn into a number, a boolean, a comment ('#'), a mapping (': ') or another document.
#pragma once

#include <string>

// text (UTF-8) between double quotes: '"' and '\' escaped, and every character YAML does not
// allow raw or would read as a line break (C0 and C1 controls, DEL, U+2028, U+2029) written as
// \xNN or \uNNNN.
std::string YamlQuoted(const std::string& text);
