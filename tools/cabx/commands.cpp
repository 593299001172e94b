// list, test and extract (see commands.h). One notify function serves all three; the command
// decides what CopyFile and CloseFileInfo do with each entry. A cabinet of several folders, or a
// set of them, is extracted as the installer extracts it: one decoder pass per processor, side
// by side, each walking the whole list and taking the folders no other pass has taken (over a
// set, the groups of folders that must be decoded together, cab/set_folders.h).
#include "tools/cabx/commands.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "cab/cabinet.h"
#include "cab/cabinet_set.h"
#include "cab/dos_time.h"
#include "cab/folder_claims.h"
#include "payload/file_pieces.h"
#include "config/paths.h"
#include "text/utf8.h"
#include "tools/cabx/cabinet_locator.h"
#include "tools/cabx/entry_file.h"
#include "tools/cabx/entry_text.h"
#include "tools/cabx/file_client.h"
#include "tools/cabx/folder_scan.h"
#include "tools/cabx/folder_test.h"
#include "tools/cabx/hash_pipeline.h"
#include "tools/console/console_text.h"
#include "tools/threads/threads.h"

namespace {

// What the passes of a side-by-side extraction share.
struct SharedPasses {
    const cab::SetFolders& groups;
    cab::FolderClaims claims;
    std::atomic<bool> failed{false};  // a pass failed: the others stop at their next entry
    explicit SharedPasses(const cab::SetFolders& folders) : groups(folders), claims(folders.Groups()) {}
};

struct Run {
    const CabxOptions* options;
    HashPipeline* hashing = nullptr;  // test: the thread that hashes and prints
    std::string outputPath;           // extract: the entry being written
    std::string entry;                // the entry being decoded, for the failure message
    // A failure cabx itself found, reported instead of the decoder's UserAbort.
    std::string failureName;
    std::string failureSentence;
    // Side by side: what the passes share, this pass's number (1 and up), entries offered so
    // far, and whether it stopped only because another pass had failed.
    SharedPasses* shared = nullptr;
    int id = 0;
    uint16_t cabinet = 0;  // the iCabinet of the cabinet whose list the pass reads
    size_t offered = 0;
    bool stopped = false;
    bool ok = false;
    cab::ErrorRecord error{};
};

// True when the pass decodes this folder. A folder the scan did not see (the list changed) is
// nobody's.
bool ClaimFolder(Run& run, uint16_t folder) {
    if (run.shared == nullptr) return true;
    const int group = run.shared->groups.GroupOf(run.cabinet, folder);
    return group >= 0 && run.shared->claims.Claim(size_t(group), run.id) == cab::FolderClaim::Mine;
}

void HashSink(void* context, const void* data, uint32_t size) {
    HashBytes(static_cast<Run*>(context)->hashing, data, size);
}

void Refuse(Run& run, const std::string& name, const std::string& sentence) {
    run.failureName = name;
    run.failureSentence = sentence;
}

void PrintListLine(const cab::Notification& n, const std::string& name) {
    const char attributes[6] = {n.attribs & 0x01 ? 'r' : '-', n.attribs & 0x02 ? 'h' : '-',
                                n.attribs & 0x04 ? 's' : '-', n.attribs & 0x20 ? 'a' : '-',
                                n.attribs & 0x40 ? 'x' : '-', '\0'};
    PrintText(stdout, "%10lu  %s  %s  %s\n", static_cast<unsigned long>(static_cast<uint32_t>(n.size)),
                cab::FormatDosDateTime(n.date, n.time).c_str(), attributes, name.c_str());
}

// An entry's name, or for a piece of a large file (payload/file_pieces.h) the whole file's
// name, with which piece it is (0 for a whole file).
struct EntryName {
    std::string name;
    uint32_t piece = 0;
    uint32_t pieces = 0;
};

EntryName NameOf(const std::string& entry) {
    EntryName name;
    if (!ParsePieceName(entry, name.name, name.piece, name.pieces)) name.name = entry;
    return name;
}

// CopyFile for extract: the entry's path below the folder, its folders, its file; a later piece
// of a large file goes on at the end of the file its earlier pieces wrote.
int OpenEntryFile(Run& run, const std::string& entry) {
    const std::string& prefix = run.options->prefix;
    if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
    const EntryName target = NameOf(entry);
    const std::string& name = target.name;
    std::vector<std::string> components;
    if (!SplitRelativeName(name.substr(prefix.size()), components)) {
        Refuse(run, "UnsafeEntryName",
               "The entry '" + ShownName(name) + "' would be written outside the folder, or names no file Windows can hold.");
        return -1;
    }
    std::string path = run.options->directory;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    for (size_t i = 0; i < components.size(); ++i) path += (i ? "/" : "") + components[i];
    MakeDirectories(DirectoryPart(path));
    const int handle = target.piece > 1 ? OpenOutputFile(path, true) : OpenOutputFile(path);
    if (handle == -1) {
        Refuse(run, "TargetFileError", "The file '" + path + "' could not be created: " + LastSystemErrorText() + ".");
        return -1;
    }
    run.outputPath = path;
    return handle;
}

int Notify(int kind, cab::Notification* n) {
    Run& run = *static_cast<Run*>(n->user);
    switch (kind) {
    case cab::CabinetInfo:
        run.cabinet = n->iCabinet;
        return 0;
    case cab::CopyFile:
        run.offered++;
        if (run.shared != nullptr && run.shared->failed.load()) {
            run.stopped = true;
            return -1;
        }
        if (!ClaimFolder(run, n->iFolder)) return 0;
        {
            CommandFailure refused;
            if (!ReadEntryText(*n, run.entry, refused)) {
                Refuse(run, refused.name, refused.sentence);
                return -1;
            }
        }
        switch (run.options->command) {
        case CabxOptions::List:
            PrintListLine(*n, run.entry);
            return 0;
        case CabxOptions::Test:
            return OpenOutputSink(HashSink, &run);
        case CabxOptions::Extract:
            return OpenEntryFile(run, run.entry);
        }
        return 0;
    case cab::CloseFileInfo: {
        const EntryName target = NameOf(run.entry);
        run.entry.clear();
        const bool closed = CloseFile(n->handle) == 0;
        const bool whole = target.piece == target.pieces;  // a file, or the last of its pieces
        if (run.options->command == CabxOptions::Test) {
            if (whole) EndHashedEntry(run.hashing, target.name);
        } else if (!closed) {
            Refuse(run, "TargetFileError", "The file '" + run.outputPath + "' could not be written.");
        } else if (whole) {
            SetEntryTimeAndAttributes(run.outputPath, n->date, n->time,
                                      static_cast<uint16_t>(n->attribs));
        }
        return closed ? 1 : 0;
    }
    case cab::NextCabinet:
        // One attempt: the next cabinet is looked for beside the first, by its own name.
        if (n->error != 0) {
            Refuse(run, cab::ErrorName(n->error),
                   std::string("The next cabinet of the set, '") + n->str1 + "': " + cab::ErrorSentence(n->error));
            return -1;
        }
        return 0;
    default:
        return 0;
    }
}

// The failure a pass ended with: cabx's own, or the decoder's.
CommandFailure FailureOf(const Run& run) {
    CommandFailure failure{cab::ErrorName(run.error.code), cab::ErrorSentence(run.error.code), run.entry};
    if (!run.failureName.empty()) {
        failure.name = run.failureName;
        failure.sentence = run.failureSentence;
    } else if (run.error.code == cab::UnknownVersion) {
        char version[32];
        std::snprintf(version, sizeof version, " (version 0x%04x)", static_cast<unsigned>(run.error.detail));
        failure.sentence += version;
    }
    return failure;
}

// One walk over the cabinet set with a decoder of its own.
void RunPass(Run& run, const CabinetLocation& location) {
    cab::Decoder* decoder = CreateFileDecoder(&run.error);
    if (decoder == nullptr) return;
    if (run.hashing != nullptr) cab::SetBlockBuffer(decoder, HashBlockBuffer, run.hashing);
    run.ok = cab::CopySet(decoder, location.name.c_str(), location.folder.c_str(), Notify, nullptr, &run) == 1;
    cab::Destroy(decoder);
    if (!run.ok && run.shared != nullptr && !run.stopped) run.shared->failed = true;
}

// Extracts a cabinet, or a set, of several groups of folders with up to `threads` passes side
// by side. False, with nothing done, when it holds a single group; otherwise true with the exit
// status. Of several failures the one at the earliest entry is reported.
bool ExtractFoldersSideBySide(const CabxOptions& options, const CabinetLocation& location, unsigned threads,
                              int& exitStatus) {
    cab::SetFolders groups;
    if (threads < 2 || !ScanSetFolders(location, groups) || groups.Groups() < 2) return false;
    SharedPasses shared(groups);
    std::vector<Run> runs(threads < groups.Groups() ? threads : unsigned(groups.Groups()));
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].options = &options;
        runs[i].shared = &shared;
        runs[i].id = int(i) + 1;
    }
    ThreadGroup passes;
    for (size_t i = 1; i < runs.size(); ++i) {
        Run* run = &runs[i];
        if (!passes.Start([run, &location] { RunPass(*run, location); })) RunPass(*run, location);
    }
    RunPass(runs[0], location);
    passes.JoinAll();

    const Run* first = nullptr;
    for (const Run& run : runs) {
        if (run.ok || run.stopped) continue;
        if (first == nullptr || run.offered < first->offered) first = &run;
    }
    exitStatus = first == nullptr ? 0 : 1;
    if (first != nullptr) PrintFailure(FailureOf(*first));
    return true;
}

}  // namespace

int RunCommand(const CabxOptions& options) {
    CabinetLocation location;
    std::string why;
    if (!LocateCabinet(options.file, location, why)) {
        PrintText(stderr, "cabx: NotACabinet: %s.\n", why.c_str());
        return 1;
    }
    if (location.inInstaller) {
        RegisterCabinetRange(location.folder + location.name, location.offset, location.length);
    }
    int status = 0;
    const unsigned threads = ProcessorCount();
    if (options.command == CabxOptions::Test && TestFoldersSideBySide(location, threads, stdout, status)) return status;
    if (options.command == CabxOptions::Extract && ExtractFoldersSideBySide(options, location, threads, status)) {
        return status;
    }
    Run run;
    run.options = &options;
    if (options.command == CabxOptions::Test) run.hashing = StartHashPipeline();
    RunPass(run, location);
    if (run.hashing != nullptr) FinishHashPipeline(run.hashing);
    std::fflush(stdout);
    if (run.ok) return 0;
    PrintFailure(FailureOf(run));
    return 1;
}
