// The rules winget's installer manifest schema sets for the values mksetup writes into one:
// the patterns of PackageIdentifier, PackageVersion and InstallerUrl, and the length of every
// string. Each check is false with a sentence that says what is wrong.
#pragma once

#include <string>

// Two to eight parts joined by '.', each 1 to 32 characters that are none of . \ / : * ? " < > |,
// whitespace or control characters; at most 128 characters ("Publisher.Game").
bool CheckPackageIdentifier(const std::string& id, std::string& error);

// 1 to 128 characters that are none of \ / : * ? " < > | or control characters.
bool CheckPackageVersion(const std::string& version, std::string& error);

// http:// or https:// and at least one character more, no line breaks, at most 2048 characters.
bool CheckInstallerUrl(const std::string& url, std::string& error);

// At most maxLength characters (text is UTF-8): what the schema allows `field` to hold.
bool CheckLength(const std::string& field, const std::string& text, size_t maxLength, std::string& error);
