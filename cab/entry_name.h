// An entry's name as the product holds it (UTF-8), from the bytes and attributes a cabinet
// stores. Every reader of entry names (the installer, cabx, mksetup inspect) reads them here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cab {

// A name flagged as UTF-8 must be valid UTF-8 (false otherwise: the cabinet is damaged or
// hostile); a name without the flag is read as Windows-1252 and is always accepted.
bool EntryNameText(std::string_view stored, uint16_t attribs, std::string& name);

// The attributes to store with `name` (UTF-8): the flag is set for a name that is not plain
// ASCII, and only then, so a cabinet of ASCII names is what it was before names were Unicode.
uint16_t EntryNameAttributes(std::string_view name, uint16_t attribs);

}  // namespace cab
