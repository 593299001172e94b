// Entry names: the cabinet's bytes and its UTF-8 flag to the product's UTF-8, and back.
#include "cab/entry_name.h"

#include "cab/cab_format.h"
#include "text/utf8.h"

namespace cab {

bool EntryNameText(std::string_view stored, uint16_t attribs, std::string& name) {
    if (attribs & AttributeNameIsUtf8) {
        if (!IsValidUtf8(stored)) return false;
        name.assign(stored);
        return true;
    }
    name = IsAscii(stored) ? std::string(stored) : Windows1252ToUtf8(stored);
    return true;
}

uint16_t EntryNameAttributes(std::string_view name, uint16_t attribs) {
    attribs = static_cast<uint16_t>(attribs & ~AttributeNameIsUtf8);
    return IsAscii(name) ? attribs : static_cast<uint16_t>(attribs | AttributeNameIsUtf8);
}

}  // namespace cab
