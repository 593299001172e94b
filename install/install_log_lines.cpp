// Install log line texts.
#include "install/install_log_lines.h"

#include "config/entities.h"

namespace {

// One row per LogLine in enum order, as LogLineFormatOf indexes by the enum value; the shortcut
// rows reuse the File head and put their suffix in the tail, after the encoded value.
constexpr LogLineFormat Formats[] = {
    {0, "<InstallLog>", nullptr},
    {1, "<InstallName>", "</InstallName>"},
    {1, "<Language>", "</Language>"},
    {1, "<UninstallDeltree>", "</UninstallDeltree>"},
    {1, "<UserDirectory>", "</UserDirectory>"},
    {1, "<UninstallDelRegKey>", "</UninstallDelRegKey>"},
    {1, "<UserRegKey>", "</UserRegKey>"},
    {1, "<File>", "</File>"},
    {1, "<Registry>", nullptr},
    {2, "<RegValue>", nullptr},
    {3, "<Key>", "</Key>"},
    {3, "<Name>", "</Name>"},
    {2, "</RegValue>", nullptr},
    {1, "</Registry>", nullptr},
    {1, "<UninstallDelRegKey>HKLM\\", "</UninstallDelRegKey>"},
    {1, "<File>", ".lnk</File>"},
    {1, "<File>", ".url</File>"},
    {1, "<CreatedRegKey>", "</CreatedRegKey>"},
    {0, "</InstallLog>", nullptr},
};

// Fails the build when a LogLine value has no row, or a row has no LogLine value.
static_assert(sizeof Formats / sizeof Formats[0] == static_cast<size_t>(LogLine::End) + 1,
              "one format per line kind");

}  // namespace

// An empty tag and "en" both count as English, which writes no Language line.
bool LogsLanguage(const std::string& language) { return !language.empty() && language != "en"; }

const LogLineFormat& LogLineFormatOf(LogLine kind) { return Formats[static_cast<size_t>(kind)]; }

std::string FormatLogLine(LogLine kind, const std::string& value) {
    const LogLineFormat& format = LogLineFormatOf(kind);
    // For example RegKey gives three tabs, then "<Key>", the encoded value and "</Key>".
    std::string line(static_cast<size_t>(format.tabs), '\t');
    line += format.head;
    // A null tail marks a line without a value, so value is ignored.
    if (format.tail) {
        line += EncodeEntities(value);
        line += format.tail;
    }
    return line;
}
