// Entry names for cabx (see entry_text.h).
#include "tools/cabx/entry_text.h"

#include "cab/entry_name.h"
#include "text/utf8.h"

bool ReadEntryText(const cab::Notification& n, std::string& name, CommandFailure& failure) {
    // A null str1 is read as an empty name.
    const std::string stored = n.str1 != nullptr ? n.str1 : "";
    if (cab::EntryNameText(stored, static_cast<uint16_t>(n.attribs), name)) return true;
    failure.name = "InvalidEntryName";
    failure.sentence = "The entry '" + EscapedBytes(stored) + "' is flagged as UTF-8 and is not valid UTF-8.";
    // The entry is cleared so the report does not repeat the unreadable name; the sentence carries
    // it escaped.
    failure.entry.clear();
    return false;
}
