// An entry's name as cabx shows and writes it: the cabinet's bytes read as cab/entry_name.h
// reads them (UTF-8 when flagged, else Windows-1252), for list, test and extract alike.
#pragma once

#include <string>

#include "cab/cabinet.h"
#include "tools/cabx/folder_test.h"

// False, with the failure to report, for a name flagged UTF-8 that is not: the cabinet is
// damaged or hostile, and nothing of the entry is shown or written.
bool ReadEntryText(const cab::Notification& n, std::string& name, CommandFailure& failure);
