// The extraction client of the cabinet decoder: the seven client functions over the payload's
// held files and the C run-time's low-level file calls, the notification handlers that count and
// that select, open, date and count the entries, and the passes that decode the folders of a
// cabinet, or of a set of them, side by side.
#include "driver/cabinet_extractor.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "cab/cab_format.h"
#include "cab/cabinet.h"
#include "cab/cabinet_set.h"
#include "cab/entry_name.h"
#include "cab/folder_claims.h"
#include "cab/set_folders.h"
#include "config/paths.h"
#include "driver/chunk_reader.h"
#include "driver/entry_output.h"
#include "driver/extraction_state.h"
#include "driver/installer_state.h"
#include "filerange/file_names.h"
#include "payload/file_pieces.h"
#include "text/wide.h"

namespace {

// The decoder passes the C run-time's own open flags and modes for the cabinets it opens.
static_assert(cab::CabinetOpenFlags == (_O_BINARY | _O_RDONLY), "the decoder's cabinet open flags");
static_assert(cab::CabinetOpenMode == (_S_IREAD | _S_IWRITE), "the decoder's cabinet open mode");
// The file API's longest path, in UTF-16 units, through its "\\?\" form (text/wide.h). A path's
// UTF-8 bytes are never fewer than its UTF-16 units, so a path of fewer bytes always fits.
constexpr size_t MaxPathLength = 32767 - 8;

// At most this many passes decode folders side by side, each with a decoder of its own.
constexpr unsigned MaxPasses = 8;

// Handles of the payload's cabinets start here, above any run-time descriptor (the entries'
// files, which the decoder writes and closes through the same functions).
constexpr int CursorHandleBase = 1 << 24;

// One extraction: what it takes and where it writes, what the counting pass learned, and what
// the passes share while they run. Handed to every pass; nothing of it outlives Extract.
struct ExtractionRun {
    const PayloadSources* sources = nullptr;
    std::string prefix;
    std::string destination;
    std::string cabinetName;   // the first cabinet as the decoder opens it: its folder and name
    std::string cabinetPath;
    int64_t expectedBytes = 0;
    // Learned by the counting pass: which folders go together, and the cabinet and folder of
    // every selected entry.
    cab::SetFolders folders;
    std::vector<std::pair<uint16_t, uint16_t>> selected;
    // Which pass decodes each group of folders; none counted when a single pass takes them all.
    cab::FolderClaims claims;
    std::atomic<int64_t> writtenBytes{0};
    std::atomic<int> shownBy{0};  // the pass whose entry the pages show, 0 for none
    std::atomic<bool> failed{false};
    // The first damaged chunk a pass found; written once, by the pass that set `damaged`.
    std::atomic<bool> damaged{false};
    DamagedChunk damage;
};

// One decoder's walk over the cabinet. The counting pass is one; the extracting passes take
// the folders they claim, on threads of their own when there are several.
struct ExtractPass {
    ExtractionRun* run = nullptr;
    int id = 0;                // 1 and up; the owner mark of the folders it claims
    uint16_t cabinet = 0;      // the iCabinet of the cabinet whose list it reads
    size_t entry = 0;          // entries offered so far
    int64_t entrySize = 0;
    int64_t entryWritten = 0;
    bool showing = false;      // its entry is the one the progress pages show
    bool stopped = false;      // it gave up because another pass had failed
    bool ok = false;           // its Copy succeeded
    OutputFolders made;        // the folders made for the previous entry it opened
    std::vector<std::pair<size_t, std::string>> opened;  // every file it opened, by entry index
    // The payload files this pass opened; a handle is CursorHandleBase + its index. The client
    // functions run on the pass's own thread, so no other pass sees them.
    std::vector<ChunkCursor> cursors;
    std::vector<bool> cursorOpen;
};

// The client functions have no context of their own: the slot tells them which pass calls.
// Made before the program starts any thread (see installer_state.cpp).
const DWORD PassSlot = TlsAlloc();

ExtractPass& CallingPass() { return *static_cast<ExtractPass*>(TlsGetValue(PassSlot)); }

bool HasPrefix(const std::string& name, const std::string& prefix) {
    return name.compare(0, prefix.size(), prefix) == 0;
}

int Percent(int64_t part, int64_t whole) { return static_cast<int>(part * 100 / whole); }

// Raises TotalPercent to percent; passes finishing writes in another order never lower it.
void RaiseTotalPercent(int percent) {
    std::atomic<int>& total = Extraction().TotalPercent;
    int seen = total.load(std::memory_order_relaxed);
    while (percent > seen && !total.compare_exchange_weak(seen, percent, std::memory_order_relaxed)) {
    }
}

// ---- Client functions ------------------------------------------------------------------------

void* Alloc(uint32_t size) { return std::malloc(size); }
void Free(void* memory) { std::free(memory); }

ChunkCursor* FindCursor(int handle) {
    ExtractPass& pass = CallingPass();
    const size_t index = size_t(handle - CursorHandleBase);
    return handle >= CursorHandleBase && index < pass.cursors.size() && pass.cursorOpen[index] ? &pass.cursors[index] : nullptr;
}

// The payload file the decoder asks for by name: the first cabinet, or a slice of its set; -1
// for any other name, which is not opened: every byte comes from the files held since start.
int SourceOf(const ExtractionRun& run, const char* name) {
    const std::vector<PayloadSource>& files = run.sources->files;
    if (!files.empty() && run.cabinetPath + run.cabinetName == name) return 0;
    for (size_t i = 1; i < files.size(); ++i) {
        if (files[i].path == name) return int(i);
    }
    return -1;
}

// The decoder opens only cabinets, to read them; the entries' files are opened by OpenOutput.
int Open(const char* name, int, int) {
    ExtractPass& pass = CallingPass();
    const int source = SourceOf(*pass.run, name);
    if (source < 0) return -1;
    size_t index = 0;
    while (index < pass.cursorOpen.size() && pass.cursorOpen[index]) ++index;
    if (index == pass.cursors.size()) {
        pass.cursors.emplace_back();
        pass.cursorOpen.push_back(false);
    }
    ReleaseCursor(pass.cursors[index]);
    pass.cursors[index] = ChunkCursor();
    pass.cursors[index].sources = pass.run->sources;
    pass.cursors[index].file = size_t(source);
    pass.cursorOpen[index] = true;
    return CursorHandleBase + int(index);
}

// A damaged chunk fails the whole extraction at once: the other passes stop at their next
// entry or write.
void NoteDamage(ExtractionRun& run, const DamagedChunk& damage) {
    bool first = false;
    if (run.damaged.compare_exchange_strong(first, true)) run.damage = damage;
    run.failed = true;
}

int32_t Read(int handle, void* buffer, uint32_t count) {
    ChunkCursor* cursor = FindCursor(handle);
    if (!cursor) return -1;  // the decoder reads nothing but cabinets
    uint32_t got = 0;
    DamagedChunk damage;
    switch (ReadChecked(*cursor, buffer, count, got, damage)) {
        case ChunkRead::Done: return int32_t(got);
        case ChunkRead::Damaged: NoteDamage(*CallingPass().run, damage); return -1;
        default: return -1;
    }
}

int32_t Write(int handle, const void* buffer, uint32_t count) {
    ExtractPass& pass = CallingPass();
    ExtractionRun& run = *pass.run;
    if (run.failed.load(std::memory_order_relaxed)) {  // another pass failed: stop writing
        pass.stopped = true;
        return -1;
    }
    int32_t written = _write(handle, buffer, count);
    if (written <= 0) return written;
    pass.entryWritten += written;
    const int64_t total = run.writtenBytes.fetch_add(written, std::memory_order_relaxed) + written;
    if (run.expectedBytes > 0) RaiseTotalPercent(Percent(total, run.expectedBytes));
    if (pass.showing && pass.entrySize > 0) Extraction().FilePercent = Percent(pass.entryWritten, pass.entrySize);
    return written;
}

int Close(int handle) {
    ChunkCursor* cursor = FindCursor(handle);
    if (!cursor) return _close(handle);
    ReleaseCursor(*cursor);
    CallingPass().cursorOpen[size_t(handle - CursorHandleBase)] = false;
    return 0;
}

int32_t Seek(int handle, int32_t offset, int origin) {
    ChunkCursor* cursor = FindCursor(handle);
    if (!cursor) return _lseek(handle, offset, origin == cab::SeekFromStart ? SEEK_SET : SEEK_CUR);
    const int64_t target = origin == cab::SeekFromStart ? offset : cursor->position + offset;
    const uint64_t size = cursor->sources->files[cursor->file].chunks.size;
    if (target < 0 || uint64_t(target) > size || target > INT32_MAX) return -1;
    cursor->position = target;
    return int32_t(target);
}

// ---- Notifications ---------------------------------------------------------------------------

// The file an entry writes, its name below the destination: the entry's name with the prefix
// removed, or for a piece of a large file (payload/file_pieces.h) the whole file's name, with
// which piece it is.
struct EntryTarget {
    std::string name;
    uint32_t piece = 0;   // 1 to pieces for a piece; 0 for a whole file
    uint32_t pieces = 0;
};

EntryTarget TargetOf(const std::string& entry, const std::string& prefix) {
    EntryTarget target;
    target.name = entry.substr(prefix.size());
    std::string whole;
    if (ParsePieceName(target.name, whole, target.piece, target.pieces)) target.name = whole;
    return target;
}

// The entry's name below the destination, when it is selected and safe: 1; 0 for an entry not
// under the prefix; -1 for a name that ends the extraction (not UTF-8 where it says it is, one
// that leaves the destination, a path too long), as any damage to the cabinet does.
int SelectEntry(const ExtractionRun& run, const cab::Notification* record, EntryTarget& target) {
    std::string entry;
    if (!cab::EntryNameText(record->str1, record->attribs, entry)) return -1;
    if (!HasPrefix(entry, run.prefix)) return 0;
    target = TargetOf(entry, run.prefix);
    if (!IsSafeRelativeName(target.name) || run.destination.size() + target.name.size() > MaxPathLength) return -1;
    return 1;
}

// The next cabinet of a set is a file beside this one, tried once: a name that leads elsewhere
// is refused, and a cabinet that did not open ends the extraction.
int OnNextCabinet(const cab::Notification* record) {
    return record->error != 0 || std::strpbrk(record->str1, "\\/:") != nullptr ? -1 : 0;
}

// The counting pass: sums the disk space the whole cabinet needs and what the extraction will
// write, and learns which folders go together and which it will decode; writes nothing.
int NotifyCounting(int kind, cab::Notification* record) {
    ExtractPass& pass = *static_cast<ExtractPass*>(record->user);
    ExtractionRun& run = *pass.run;
    switch (kind) {
        case cab::CabinetInfo:
            pass.cabinet = record->iCabinet;
            return 0;
        case cab::PartialFile:
            run.folders.Note(pass.cabinet, record->iFolder);
            return 0;
        case cab::CopyFile: {
            ++pass.entry;
            Extraction().SpaceNeeded += RoundedEntrySpace(static_cast<uint32_t>(record->size));
            // Every entry, selected or not, tells which folders go together.
            run.folders.Note(pass.cabinet, record->iFolder, IsLaterPiece(record->str1));
            EntryTarget target;
            const int selected = SelectEntry(run, record, target);
            if (selected == 1) {
                run.expectedBytes += static_cast<uint32_t>(record->size);
                run.selected.emplace_back(pass.cabinet, record->iFolder);
                return 0;
            }
            return selected;
        }
        case cab::NextCabinet: return OnNextCabinet(record);
        default: return 0;
    }
}

// True when the pass decodes this entry's folder: it is the first to ask for its group, or took
// it before. A folder the counting pass did not see means the cabinet changed since.
int ClaimFolder(ExtractionRun& run, const ExtractPass& pass, uint16_t folder) {
    if (run.claims.Folders() == 0) return 1;
    const int group = run.folders.GroupOf(pass.cabinet, folder);
    if (group < 0) return -1;
    switch (run.claims.Claim(size_t(group), pass.id)) {
        case cab::FolderClaim::Mine: return 1;
        case cab::FolderClaim::Others: return 0;
        default: return -1;
    }
}

int OnCopyFile(ExtractPass& pass, cab::Notification* record) {
    ExtractionRun& run = *pass.run;
    const size_t index = pass.entry++;
    EntryTarget target;
    const int selected = SelectEntry(run, record, target);
    if (selected != 1) return selected;
    if (run.failed.load(std::memory_order_relaxed)) {
        pass.stopped = true;
        return -1;
    }
    const int claim = ClaimFolder(run, pass, record->iFolder);
    if (claim != 1) return claim;
    int nobody = 0;
    pass.showing = run.shownBy.compare_exchange_strong(nobody, pass.id) || nobody == pass.id;
    if (pass.showing) {
        SetCurrentEntry(target.name);
        Extraction().FilePercent = 0;
    }
    pass.entrySize = static_cast<uint32_t>(record->size);
    pass.entryWritten = 0;
    const std::string path = run.destination + target.name;
    const int handle = target.piece > 1 ? OpenPieceOutput(path) : OpenEntryOutput(pass.made, path);
    // A file written in pieces is named once, by its first.
    if (handle != -1 && target.piece <= 1) pass.opened.emplace_back(index, path);
    return handle;
}

int OnCloseFileInfo(ExtractPass& pass, cab::Notification* record) {
    ExtractionRun& run = *pass.run;
    std::string entry;
    cab::EntryNameText(record->str1, record->attribs, entry);  // read as OnCopyFile read it
    const EntryTarget target = TargetOf(entry, run.prefix);
    CloseEntryOutput(record->handle, run.destination + target.name, record->date, record->time, record->attribs,
                     target.piece == target.pieces);
    if (pass.showing) {  // the name stays shown until another entry takes its place
        pass.showing = false;
        run.shownBy = 0;
    }
    return 1;
}

// The extracting passes: each entry of a folder the pass claims is written below the destination.
int NotifyExtracting(int kind, cab::Notification* record) {
    ExtractPass& pass = *static_cast<ExtractPass*>(record->user);
    switch (kind) {
        // The cabinet whose list the entries that follow come from.
        case cab::CabinetInfo:
            pass.cabinet = record->iCabinet;
            return 0;
        case cab::CopyFile: return OnCopyFile(pass, record);
        case cab::CloseFileInfo: return OnCloseFileInfo(pass, record);
        case cab::NextCabinet: return OnNextCabinet(record);
        default: return 0;
    }
}

// Walks the whole cabinet with a decoder of its own. A pass that fails, unless it only gave up
// after another one had, marks the extraction failed.
void RunPass(ExtractPass& pass, cab::NotifyFunction notify) {
    ExtractionRun& run = *pass.run;
    TlsSetValue(PassSlot, &pass);
    cab::ErrorRecord error;
    cab::Decoder* decoder = cab::Create(Alloc, Free, Open, Read, Write, Close, Seek, 1, &error);
    if (decoder) {
        // The cabinet and, when it is the first of a set, the next ones beside it.
        pass.ok = cab::CopySet(decoder, run.cabinetName.c_str(), run.cabinetPath.c_str(), notify, nullptr, &pass) == 1;
        cab::Destroy(decoder);
    }
    for (ChunkCursor& cursor : pass.cursors) ReleaseCursor(cursor);  // also those a failure left open
    TlsSetValue(PassSlot, nullptr);
    if (!pass.ok && !pass.stopped) run.failed = true;
}

DWORD WINAPI PassThread(LPVOID pass) {
    RunPass(*static_cast<ExtractPass*>(pass), NotifyExtracting);
    return 0;
}

// How many passes extract: one per processor, no more than the groups of folders to decode.
unsigned PassCount(const ExtractionRun& run) {
    std::vector<bool> selectedGroups(run.folders.Groups(), false);
    unsigned groups = 0;
    for (const auto& entry : run.selected) {
        const int group = run.folders.GroupOf(entry.first, entry.second);
        if (group >= 0 && !selectedGroups[size_t(group)]) {
            selectedGroups[size_t(group)] = true;
            ++groups;
        }
    }
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    unsigned count = system.dwNumberOfProcessors < MaxPasses ? unsigned(system.dwNumberOfProcessors) : MaxPasses;
    if (count > groups) count = groups;
    return count < 1 ? 1 : count;
}

// Runs the extracting passes, the first on this thread, and lists the files they opened in the
// cabinet's order.
void RunExtractingPasses(ExtractionRun& run, unsigned count) {
    std::vector<ExtractPass> passes(count);
    std::vector<HANDLE> threads;
    for (unsigned i = 0; i < count; ++i) {
        passes[i].run = &run;
        passes[i].id = int(i) + 1;
    }
    // A thread that does not start leaves its folders to the passes that do.
    for (unsigned i = 1; i < count; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, PassThread, &passes[i], 0, nullptr);
        if (thread) threads.push_back(thread);
    }
    RunPass(passes[0], NotifyExtracting);
    if (!threads.empty()) WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE thread : threads) CloseHandle(thread);

    std::vector<std::pair<size_t, std::string>> opened;
    for (ExtractPass& pass : passes) {
        for (auto& file : pass.opened) opened.push_back(std::move(file));
    }
    std::sort(opened.begin(), opened.end());
    for (auto& file : opened) Extraction().ExtractedFiles.push_back(std::move(file.second));
}

// Names the damaged chunk in the shared state, or clears it.
void PublishDamage(const ExtractionRun& run) {
    ExtractionState& shared = Extraction();
    shared.DamagedFile.clear();
    if (!run.damaged) return;
    shared.DamagedFile = run.sources->files[run.damage.file].path;
    shared.DamagedChunk = run.damage.chunk;
    shared.DamagedFirstByte = run.damage.firstByte;
    shared.DamagedLastByte = run.damage.lastByte;
}

DWORD WINAPI PrepareWorker(LPVOID) {
    InstallerState& installer = Installer();
    if (!Extract(installer.Payload, installer.ExtractPrefix, installer.ExtractDestination)) Extraction().ExtractFailed = true;
    PublishWorkerDone();
    return 0;
}

}  // namespace

int64_t RoundedEntrySpace(uint32_t size) {
    return (static_cast<int64_t>(size) + 32768) & ~static_cast<int64_t>(32767);
}

bool IsSafeRelativeName(const std::string& name) {
    std::vector<std::string> components;
    return SplitRelativeName(name, components);
}

bool Extract(const PayloadSources& sources, const std::string& prefix, const std::string& destination) {
    ExtractionRun run;
    run.sources = &sources;
    run.prefix = prefix;
    run.destination = destination;
    const std::string cabinetFile = sources.files.empty() ? std::string() : sources.files[0].path;
    const size_t split = cabinetFile.rfind('\\');
    run.cabinetName = split == std::string::npos ? cabinetFile : cabinetFile.substr(split + 1);
    run.cabinetPath = split == std::string::npos ? std::string() : cabinetFile.substr(0, split + 1);
    Extraction().SpaceNeeded = 0;
    Extraction().DamagedFile.clear();
    if (sources.files.empty()) return false;

    ExtractPass counting;
    counting.run = &run;
    RunPass(counting, NotifyCounting);
    if (counting.ok) {
        run.folders.Finish();
        Extraction().SelectedBytes = uint64_t(run.expectedBytes);
        const unsigned count = PassCount(run);
        if (count > 1) run.claims = cab::FolderClaims(run.folders.Groups());
        RunExtractingPasses(run, count);
    }
    PublishDamage(run);
    return counting.ok && !run.failed;
}

void ResetWorkerProgress() {
    ClearWorkerDone();
    Extraction().TotalPercent = 0;
    Extraction().FilePercent = 0;
    SetCurrentEntry(std::string());
}

bool StartPrepareWorker() {
    ResetWorkerProgress();
    HANDLE thread = CreateThread(nullptr, 0, PrepareWorker, nullptr, 0, nullptr);
    if (!thread) {
        Extraction().ExtractFailed = true;
        PublishWorkerDone();
        return false;
    }
    CloseHandle(thread);
    return true;
}
