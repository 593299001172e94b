// list, test and extract (see commands.h). One notify function serves all three; the command
// decides what CopyFile and CloseFileInfo do with each entry.
#include "tools/cabx/commands.h"

#include <cstdio>
#include <thread>
#include <vector>

#include "cab/cabinet.h"
#include "cab/cabinet_set.h"
#include "cab/dos_time.h"
#include "payload/file_pieces.h"
#include "config/paths.h"
#include "tools/cabx/cabinet_locator.h"
#include "tools/cabx/entry_file.h"
#include "tools/cabx/file_client.h"
#include "tools/cabx/folder_test.h"
#include "tools/cabx/hash_pipeline.h"

namespace {

struct Run {
    const CabxOptions* options;
    HashPipeline* hashing;    // test: the thread that hashes and prints
    std::string outputPath;   // extract: the entry being written
    std::string entry;        // the entry being decoded, for the failure message
    // A failure cabx itself found, reported instead of the decoder's UserAbort.
    std::string failureName;
    std::string failureSentence;
};

void HashSink(void* context, const void* data, uint32_t size) {
    HashBytes(static_cast<Run*>(context)->hashing, data, size);
}

void Refuse(Run& run, const char* name, const std::string& sentence) {
    run.failureName = name;
    run.failureSentence = sentence;
}

void PrintListLine(const cab::Notification& n) {
    const char attributes[6] = {n.attribs & 0x01 ? 'r' : '-', n.attribs & 0x02 ? 'h' : '-',
                                n.attribs & 0x04 ? 's' : '-', n.attribs & 0x20 ? 'a' : '-',
                                n.attribs & 0x40 ? 'x' : '-', '\0'};
    std::printf("%10lu  %s  %s  %s\n", static_cast<unsigned long>(static_cast<uint32_t>(n.size)),
                cab::FormatDosDateTime(n.date, n.time).c_str(), attributes, n.str1);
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
        Refuse(run, "UnsafeEntryName", "The entry '" + name + "' would be written outside the folder.");
        return -1;
    }
    std::string path = run.options->directory;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    for (size_t i = 0; i < components.size(); ++i) path += (i ? "/" : "") + components[i];
    MakeDirectories(DirectoryPart(path));
    const int handle = target.piece > 1 ? OpenOutputFile(path, true) : OpenOutputFile(path);
    if (handle == -1) {
        Refuse(run, "TargetFileError", "The file '" + path + "' could not be created.");
        return -1;
    }
    run.outputPath = path;
    return handle;
}

int Notify(int kind, cab::Notification* n) {
    Run& run = *static_cast<Run*>(n->user);
    switch (kind) {
    case cab::CopyFile:
        run.entry = n->str1;
        switch (run.options->command) {
        case CabxOptions::List:
            PrintListLine(*n);
            return 0;
        case CabxOptions::Test:
            return OpenOutputSink(HashSink, &run);
        case CabxOptions::Extract:
            return OpenEntryFile(run, n->str1);
        }
        return 0;
    case cab::CloseFileInfo: {
        run.entry.clear();
        const bool closed = CloseFile(n->handle) == 0;
        const EntryName target = NameOf(n->str1);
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

}  // namespace

int RunCommand(const CabxOptions& options) {
    CabinetLocation location;
    std::string why;
    if (!LocateCabinet(options.file, location, why)) {
        std::fprintf(stderr, "cabx: NotACabinet: %s.\n", why.c_str());
        return 1;
    }
    if (location.inInstaller) {
        RegisterCabinetRange(location.folder + location.name, location.offset, location.length);
    }
    int status = 0;
    if (options.command == CabxOptions::Test &&
        TestFoldersSideBySide(location, std::thread::hardware_concurrency(), stdout, status)) {
        return status;
    }
    cab::ErrorRecord error;
    cab::Decoder* decoder = CreateFileDecoder(&error);
    if (decoder == nullptr) {
        std::fprintf(stderr, "cabx: %s: %s\n", cab::ErrorName(error.code), cab::ErrorSentence(error.code));
        return 1;
    }
    Run run{&options, nullptr, {}, {}, {}, {}};
    if (options.command == CabxOptions::Test) {
        run.hashing = StartHashPipeline();
        cab::SetBlockBuffer(decoder, HashBlockBuffer, run.hashing);
    }
    const int ok = cab::CopySet(decoder, location.name.c_str(), location.folder.c_str(), Notify, nullptr, &run);
    cab::Destroy(decoder);
    if (run.hashing != nullptr) FinishHashPipeline(run.hashing);
    std::fflush(stdout);
    if (ok) return 0;
    CommandFailure failure{cab::ErrorName(error.code), cab::ErrorSentence(error.code), run.entry};
    if (!run.failureName.empty()) {
        failure.name = run.failureName;
        failure.sentence = run.failureSentence;
    } else if (error.code == cab::UnknownVersion) {
        char version[32];
        std::snprintf(version, sizeof version, " (version 0x%04x)", static_cast<unsigned>(error.detail));
        failure.sentence += version;
    }
    PrintFailure(failure);
    return 1;
}
