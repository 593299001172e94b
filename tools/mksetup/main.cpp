// mksetup: builds an installer from a package folder, builds plain cabinets, and shows what an
// installer file holds. Exit codes: 0 done, 1 failed (message on stderr), 2 usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cab/cab_format.h"
#include "filerange/file_names.h"
#include "payload/pe_image.h"
#include "tools/cabwriter/cabinet_writer.h"
#include "tools/cabwriter/source_files.h"
#include "tools/console/console_text.h"
#include "tools/console/tool_main.h"
#include "tools/mksetup/inspect.h"
#include "tools/mksetup/installer_image.h"
#include "tools/mksetup/package_check.h"
#include "payload/file_pieces.h"
#include "tools/mksetup/cabinet_files.h"
#include "tools/mksetup/progress_bar.h"
#include "tools/mksetup/stub_location.h"
#include "tools/mksetup/winget_fields.h"
#include "tools/mksetup/winget_installer.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
// Returned by UsageError and by ToolMain when there are no arguments; --help ends with ExitDone
// instead.
constexpr int ExitUsage = 2;
// --folder-size counts in these; a folder holds at most 65535 blocks of 32 KB, just under 2 GB.
constexpr uint64_t Megabyte = uint64_t(1) << 20;
// ParseFolderSize rejects anything above this: 2047 × 2^20 = 2,146,435,072 bytes, which stays
// under 65535 × 32768 = 2,147,450,880.
constexpr unsigned long MaxFolderMegabytes = 2047;
// 64 × 2^10 = 65536 bytes; ParseSliceSize's error text spells this as 64K, so the two change
// together.
constexpr uint64_t MinSliceBytes = uint64_t(64) << 10;
// Printed in the usage text for the default slice size. It is written out rather than derived from
// DefaultSliceBytes (2047 << 20), so it must follow that constant by hand.
const char DefaultSliceText[] = "2047M, just under 2 GB";

// The format arguments fill the placeholders in order: the method names twice, the mszip level,
// then one level shared by lzx and quantum, the folder default in whole megabytes, the slice text
// and the manifest version. A new placeholder needs its argument at the matching position.
void PrintUsage(std::FILE* out) {
    std::string methods = cabwriter::CompressionNames();
    PrintText(out,
                 "usage: mksetup [-o SETUP.EXE] [--arch x86|x64] [--stub FILE] [--compress %s] [--level N]\n"
                 "               [--folder-size MB] [--threads N] [--slice-size SIZE] [--defines FILE]...\n"
                 "               [--uninstaller] PACKAGE_DIR\n"
                 "       mksetup cab -o OUT.CAB [--compress %s] [--level N] [--folder-size MB] [--threads N]\n"
                 "               [--slice-size SIZE] DIR\n"
                 "       mksetup inspect SETUP.EXE\n"
                 "       mksetup winget --id ID --url URL [--version V] SETUP.EXE\n"
                 "\n"
                 "Builds an installer from PACKAGE_DIR, which holds cfg/ (props.xml, install.xml, defines.xml,\n"
                 "logo.bmp, product.bmp, license.txt, readme.txt) and files/ (the game). The documents are\n"
                 "checked with the installer's own loaders first.\n"
                 "\n"
                 "  -o, --output FILE  the installer to write (default setup.exe)\n"
                 "  --arch x86|x64     the processor the installer is built for (default x86, which\n"
                 "                     runs on every Windows)\n"
                 "  --stub FILE        the installer stub (default: the first setup-stub.exe built for\n"
                 "                     --arch beside mksetup, in ../win32/bin/ or in ../win64/bin/)\n"
                 "  --compress METHOD  cabinet compression (default mszip); lzx and quantum take a window,\n"
                 "                     lzx:15 to lzx:21, quantum:10 to quantum:21 (default 21)\n"
                 "  --level N          1 (fastest) to 9 (smallest cabinet); default %u for mszip, %u for lzx\n"
                 "                     and quantum\n"
                 "  --folder-size MB   start a new cabinet folder, at a file boundary, before a folder\n"
                 "                     would pass MB megabytes (2^20 bytes); a larger file gets a folder\n"
                 "                     of its own. Folders are compressed and decoded side by side, each\n"
                 "                     starting without history. 0: as large as a folder can be (2 GB).\n"
                 "                     Default %u\n"
                 "  --threads N        compressing threads (default: one per processor): MSZIP blocks,\n"
                 "                     LZX and Quantum folders side by side; the output is the same for\n"
                 "                     every count\n"
                 "  --slice-size SIZE  spread the payload over data files beside the installer (SETUP-01.bin,\n"
                 "                     SETUP-02.bin, ...; with cab: OUT-01.cab, ...), each at most SIZE\n"
                 "                     bytes (K, M or G: 2^10, 2^20, 2^30), the installer too. Without it,\n"
                 "                     a payload that does not fit one file gets slices of %s\n"
                 "  --defines FILE     a defines document to attach; may be repeated, the last one wins\n"
                 "  --uninstaller      pack uninstall.exe from the stub's folder as files\\uninstall.exe\n"
                 "                     (it must be built for the stub's processor)\n"
                 "\n"
                 "cab      writes a cabinet of every file below DIR (names relative to DIR)\n"
                 "inspect  prints the payload records of an installer and the entries of its cabinet\n"
                 "winget   prints a winget installer manifest (YAML, manifest version %s) for an\n"
                 "         installer of one file: ID is the package identifier (Publisher.Game), URL\n"
                 "         where winget downloads SETUP.EXE, V the version (default: its AppVersion)\n"
                 "\n"
                 "On a terminal, a progress line shows the bytes compressed, the percentage and the rate.\n"
                 "With SOURCE_DATE_EPOCH set (seconds since 1970), no file time stored is later than it,\n"
                 "so that a package checked out anew packs into the identical file.\n",
                 methods.c_str(), methods.c_str(), unsigned(cabwriter::DefaultLevel(cab::MethodMszip)),
                 unsigned(cabwriter::DefaultLevel(cab::MethodLzx)),
                 unsigned(cabwriter::DefaultFolderBytes / Megabyte), DefaultSliceText, WingetManifestVersion);
}

// Both prints and returns ExitUsage, so callers end with `return UsageError(...)`.
int UsageError(const std::string& message) {
    PrintText(stderr, "mksetup: %s\n(try mksetup --help)\n", message.c_str());
    return ExitUsage;
}

// Prints without the --help hint and returns ExitFailed, for errors met after the command line was
// accepted.
int Failure(const std::string& message) {
    PrintText(stderr, "mksetup: %s\n", message.c_str());
    return ExitFailed;
}

// Which options a command takes: those of a cabinet (cab), those and a package's (building an
// installer), or the manifest's (winget).
enum class OptionSet { Cabinet, Package, Winget };

// Options of one command: "--name value", "--name=value" and "-o value"; the rest positional.
struct ParsedArguments {
    std::string output;
    std::string stub;
    std::string arch;
    std::string compress = "mszip";
    std::string threads;
    std::string level;
    std::string folderSize;
    std::string sliceSize;
    std::vector<std::string> defines;
    std::string id;
    std::string url;
    std::string version;
    std::vector<std::string> positional;
    bool help = false;
    bool uninstaller = false;
};

// Each argument is tried in this order: positional, "--", help, the flag --uninstaller, then an
// option that takes a value. An option outside the command's OptionSet is an unknown option, even
// if another command takes it.
bool ParseArguments(const std::vector<std::string>& args, OptionSet options, ParsedArguments& parsed,
                    std::string& error) {
    const bool takesCabinetOptions = options != OptionSet::Winget;
    const bool takesPackageOptions = options == OptionSet::Package;
    const bool takesManifestOptions = options == OptionSet::Winget;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // "", a lone "-", anything not starting with '-', and every argument after "--" are
        // positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            parsed.help = true;
            continue;
        }
        if (takesPackageOptions && arg == "--uninstaller") {
            parsed.uninstaller = true;
            continue;
        }
        // Only long options split at '=': "--level=9" gives name "--level" and value "9", while
        // "-o=x" stays whole and falls through to the unknown-option error.
        std::string name = arg, value;
        bool inlineValue = false;
        size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        std::string* target = nullptr;
        bool repeated = false;
        // A later occurrence overwrites an earlier one, so "--level 3 --level 9" leaves "9".
        if (takesCabinetOptions && (name == "-o" || name == "--output")) target = &parsed.output;
        else if (takesCabinetOptions && name == "--compress") target = &parsed.compress;
        else if (takesCabinetOptions && name == "--threads") target = &parsed.threads;
        else if (takesCabinetOptions && name == "--level") target = &parsed.level;
        else if (takesCabinetOptions && name == "--folder-size") target = &parsed.folderSize;
        else if (takesCabinetOptions && name == "--slice-size") target = &parsed.sliceSize;
        else if (takesManifestOptions && name == "--id") target = &parsed.id;
        else if (takesManifestOptions && name == "--url") target = &parsed.url;
        else if (takesManifestOptions && name == "--version") target = &parsed.version;
        else if (takesPackageOptions && name == "--stub") target = &parsed.stub;
        else if (takesPackageOptions && name == "--arch") target = &parsed.arch;
        else if (takesPackageOptions && name == "--defines") repeated = true;
        else {
            error = "unknown option '" + name + "'";
            return false;
        }
        // A separate value is always the next argument, even one that starts with '-'. In "--stub
        // --arch", "--arch" becomes the stub path, and an option in last place is an error.
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = "option '" + name + "' needs a value";
                return false;
            }
            value = args[++i];
        }
        // Every --defines value is kept in the order given; this order is the order the files are
        // attached.
        if (repeated) parsed.defines.push_back(value);
        else *target = value;
    }
    return true;
}

// A command's options; false, with the exit code to end with, after a usage error or --help.
bool ReadCommandLine(const std::vector<std::string>& args, OptionSet options, ParsedArguments& parsed, int& exitCode) {
    // Help is acted on only after the whole list parses, so an unknown option anywhere wins over
    // --help.
    std::string error;
    if (!ParseArguments(args, options, parsed, error)) {
        exitCode = UsageError(error);
        return false;
    }
    if (parsed.help) {
        PrintUsage(stdout);
        exitCode = ExitDone;
        return false;
    }
    return true;
}

// SOURCE_DATE_EPOCH, the convention of reproducible builds: when set, no stored file time is
// later than it (seconds since 1970). False for a value that is no such number.
bool LatestFileTime(int64_t& latest, std::string& error) {
    // -1 means no clamping. An unset variable is not an error, and callers then skip
    // ClampEntryTimes.
    latest = -1;
    std::string text;
    if (!ReadEnvironmentVariable("SOURCE_DATE_EPOCH", text)) return true;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // text.empty() is checked because strtoll of "" returns 0 with end at the start. A trailing
    // character ("12abc") leaves *end non-zero. Overflow sets errno to ERANGE. Leading whitespace
    // is skipped by strtoll and accepted.
    if (text.empty() || *end != '\0' || errno != 0 || value < 0) {
        error = "SOURCE_DATE_EPOCH is not a number of seconds: '" + text + "'";
        return false;
    }
    latest = value;
    return true;
}

// --threads: a count of 1 or more; empty gives 0, one per processor.
bool ParseThreads(const std::string& text, unsigned& threads, std::string& error) {
    // 0 is what InstallerInputs and CabinetOptions take as one thread per processor.
    threads = 0;
    if (text.empty()) return true;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // strtoul accepts a sign and wraps "-1" to ULONG_MAX. Overflow also gives ULONG_MAX; either
    // way the 256 bound rejects it. "" and "abc" give 0 and fail the lower bound.
    if (*end != '\0' || value < 1 || value > 256 || text[0] == '-') {
        error = "--threads takes a count from 1 to 256, not '" + text + "'";
        return false;
    }
    threads = unsigned(value);
    return true;
}

// --folder-size: whole megabytes, 0 for no limit; empty gives the default.
bool ParseFolderSize(const std::string& text, uint64_t& bytes, std::string& error) {
    // Empty text keeps the default, while "0" gives 0 bytes, which is no limit.
    bytes = cabwriter::DefaultFolderBytes;
    if (text.empty()) return true;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The sign checks catch "-0" and "+5", which strtoul would take as 0 and 5.
    if (*end != '\0' || text[0] == '-' || text[0] == '+' || value > MaxFolderMegabytes) {
        error = "--folder-size takes megabytes from 0 to " + std::to_string(MaxFolderMegabytes) + ", not '" + text + "'";
        return false;
    }
    // For example, "100" gives 100 × 1048576 = 104,857,600 bytes. The maximum 2047 cannot
    // overflow.
    bytes = uint64_t(value) * Megabyte;
    return true;
}

// --slice-size: at least MinSliceBytes, so that a slice holds its headers and a block or more.
bool ParseSliceSize(const std::string& text, uint64_t& bytes, std::string& error) {
    // The unit suffixes are read by ParseByteSize; its message only gets the option's name put in
    // front.
    if (!ParseByteSize(text, bytes, error)) {
        error = "--slice-size: " + error;
        return false;
    }
    // For example, "32K" is 32768 bytes, below 65536, and is refused. Only a given size reaches
    // here; callers keep 0 when the option is absent.
    if (bytes < MinSliceBytes) {
        error = "--slice-size must be at least 64K, not '" + text + "'";
        return false;
    }
    return true;
}

// The options every command that writes a cabinet takes.
bool ParseCabinetOptions(const ParsedArguments& parsed, cabwriter::CompressionChoice& compression, unsigned& threads,
                         uint64_t& folderBytes, std::string& error) {
    // ParseLevel adjusts the choice ParseCompression has just filled, so the level must be parsed
    // second. Without --level, the choice stays as ParseCompression left it.
    if (!cabwriter::ParseCompression(parsed.compress, compression, error)) return false;
    if (!parsed.level.empty() && !cabwriter::ParseLevel(parsed.level, compression, error)) return false;
    // All three outputs are written through references; on false, error holds the first failing
    // option's message.
    return ParseThreads(parsed.threads, threads, error) &&
           ParseFolderSize(parsed.folderSize, folderBytes, error);
}

// Command-line errors are all reported before the file system is touched. sliceBytes stays 0
// unless --slice-size is given.
int RunCab(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    int exitCode = ExitDone;
    if (!ReadCommandLine(args, OptionSet::Cabinet, parsed, exitCode)) return exitCode;
    std::string error;
    if (parsed.output.empty()) return UsageError("cab: -o OUT.CAB is required");
    if (parsed.positional.size() != 1) return UsageError("cab: give exactly one folder");
    cabwriter::CabinetOptions options;
    if (!ParseCabinetOptions(parsed, options.compression, options.threads, options.folderBytes, error)) {
        return UsageError(error);
    }
    uint64_t sliceBytes = 0;
    if (!parsed.sliceSize.empty() && !ParseSliceSize(parsed.sliceSize, sliceBytes, error)) return UsageError(error);
    const std::string& folder = parsed.positional[0];
    if (!IsFolder(folder)) return Failure("'" + folder + "' is not a folder");
    std::vector<cabwriter::CabinetEntry> entries;
    int64_t latest = -1;
    // SOURCE_DATE_EPOCH is read before collecting files so a bad value fails before any scan. The
    // clamp is applied to every entry collected.
    if (!LatestFileTime(latest, error)) return Failure(error);
    if (!cabwriter::AddFolderFiles(folder, "", entries, error)) return Failure(error);
    if (latest >= 0) cabwriter::ClampEntryTimes(entries, std::time_t(latest));
    if (entries.empty()) return Failure("'" + folder + "' holds no files");
    // Plain cabinets always use the library's PieceBytes; only installers take a size from
    // InstallerInputs.
    if (!SplitLargeEntries(entries, PieceBytes, error)) return Failure(error);
    options.progress = TerminalProgress();
    if (!WriteCabinetFiles(entries, options, parsed.output, sliceBytes, error)) return Failure(error);
    return ExitDone;
}

// Takes no options through ParseArguments. Only a single "-h" or "--help" prints the usage;
// anything else must be exactly one path.
int RunInspect(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        PrintUsage(stdout);
        return ExitDone;
    }
    if (args.size() != 1) return UsageError("inspect: give exactly one installer file");
    std::string error;
    if (!InspectInstaller(args[0], stdout, error)) return Failure(error);
    return ExitDone;
}

// The id and URL are checked before the installer file is read. The version is checked only when
// given; an empty one goes into the request as is.
int RunWinget(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    int exitCode = ExitDone;
    if (!ReadCommandLine(args, OptionSet::Winget, parsed, exitCode)) return exitCode;
    std::string error;
    if (parsed.id.empty()) return UsageError("winget: --id ID is required");
    if (parsed.url.empty()) return UsageError("winget: --url URL is required");
    if (parsed.positional.size() != 1) return UsageError("winget: give exactly one installer file");
    if (!CheckPackageIdentifier(parsed.id, error) || !CheckInstallerUrl(parsed.url, error)) return UsageError(error);
    if (!parsed.version.empty() && !CheckPackageVersion(parsed.version, error)) return UsageError("--version " + error);
    WingetRequest request{parsed.positional[0], parsed.id, parsed.url, parsed.version};
    WingetManifest manifest;
    std::vector<std::string> warnings;
    const bool described = DescribeForWinget(request, manifest, warnings, error);
    // Warnings are printed whether or not the manifest could be described, ahead of any failure
    // message.
    for (const std::string& warning : warnings) PrintText(stderr, "mksetup: warning: %s\n", warning.c_str());
    if (!described) return Failure(error);
    WriteText(stdout, FormatWingetManifest(manifest));
    return ExitDone;
}

// Unlike the other commands, args here still hold everything after the program name, since no
// command word was consumed.
int RunBuild(const std::vector<std::string>& args, const char* argv0) {
    ParsedArguments parsed;
    int exitCode = ExitDone;
    if (!ReadCommandLine(args, OptionSet::Package, parsed, exitCode)) return exitCode;
    std::string error;
    if (parsed.positional.size() != 1) return UsageError("give exactly one package folder");
    InstallerInputs inputs;
    inputs.packageFolder = parsed.positional[0];
    inputs.definesFiles = parsed.defines;
    if (!ParseCabinetOptions(parsed, inputs.compression, inputs.threads, inputs.folderBytes, error)) {
        return UsageError(error);
    }
    if (!parsed.sliceSize.empty() && !ParseSliceSize(parsed.sliceSize, inputs.sliceBytes, error)) {
        return UsageError(error);
    }
    // Without --arch the target is x86, as the usage text says.
    uint16_t machine = PeMachineI386;
    if (parsed.arch == "x64") machine = PeMachineAmd64;
    else if (!parsed.arch.empty() && parsed.arch != "x86") {
        return UsageError("unknown --arch '" + parsed.arch + "' (x86 or x64)");
    }
    std::string output = parsed.output.empty() ? "setup.exe" : parsed.output;

    // Checked before CheckPackage so a wrong folder gives one plain message instead of loader
    // errors.
    if (!IsFolder(inputs.packageFolder + "/cfg")) {
        return Failure("'" + inputs.packageFolder + "' is not a package folder: it has no cfg/ folder");
    }
    PackageCheckResult check;
    // The attached defines files are checked with the package, so a bad one fails before any stub
    // search or writing.
    if (!CheckPackage(inputs.packageFolder + "/cfg", inputs.definesFiles, check)) return Failure(check.error);
    for (const std::string& warning : check.warnings) PrintText(stderr, "mksetup: warning: %s\n", warning.c_str());

    // A stub named with --stub alone may be built for either processor.
    inputs.stubPath = parsed.stub;
    // For example, with only "--stub FILE", machine becomes 0, which InstallerInputs takes as x86
    // or x64. Once --arch is given, or the stub is searched for, the stub must match that
    // processor.
    inputs.machine = parsed.arch.empty() && !parsed.stub.empty() ? 0 : machine;
    if (inputs.stubPath.empty()) {
        std::vector<std::string> tried;
        // The search uses the x86 or x64 machine picked above, never 0. tried collects every path
        // looked at, for the failure message.
        inputs.stubPath = FindDefaultStub(argv0, machine, tried);
        if (inputs.stubPath.empty()) {
            std::string list;
            for (const std::string& path : tried) list += "\n  " + path;
            std::string tree = machine == PeMachineAmd64 ? "win64" : "win32";
            return Failure("no " + PeMachineName(machine) + " installer stub found; build the " + tree +
                           " tree or give --stub. Looked for:" + list);
        }
    }

    // Only the path is taken here; BuildInstaller checks the file against the stub's processor.
    if (parsed.uninstaller) inputs.uninstallerPath = UninstallerBesideStub(inputs.stubPath);

    if (!LatestFileTime(inputs.latestFileTime, error)) return Failure(error);
    // Set last, after every check, so no progress line appears for a build that fails early.
    inputs.progress = TerminalProgress();
    if (!BuildInstaller(inputs, output, error)) return Failure(error);
    return ExitDone;
}

}  // namespace

// arguments[0] is the program's path, passed on as argv0 for the default stub search.
int ToolMain(const std::vector<std::string>& arguments) {
    // With no arguments at all, the command exits with ExitUsage and prints nothing.
    if (arguments.empty()) return ExitUsage;
    std::vector<std::string> args(arguments.begin() + 1, arguments.end());
    if (args.empty()) {
        PrintUsage(stderr);
        return ExitUsage;
    }
    // A command word is matched only in first place and is removed before dispatch.
    if (args[0] == "cab") return RunCab(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args[0] == "inspect") return RunInspect(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args[0] == "winget") return RunWinget(std::vector<std::string>(args.begin() + 1, args.end()));
    // Anything else builds an installer, so "mksetup --help" and "mksetup PACKAGE" both reach
    // RunBuild with every argument kept.
    return RunBuild(args, arguments[0].c_str());
}
