// The extraction client of the cabinet decoder: the seven client functions over the C run-time's
// low-level file calls, the notification handler that selects, opens, dates and counts the
// entries, and the passes that decode the folders of a cabinet, or of a set of them, side by side.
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
#include "driver/entry_output.h"
#include "driver/extraction_state.h"
#include "driver/installer_state.h"
#include "driver/slice_hashing.h"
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

// Handles of the cabinet opened as a byte range of the installer start here, above any run-time
// descriptor; the decoder opens it twice per pass (the file list and the data blocks).
constexpr int RangeHandleBase = 1 << 24;

// The cabinet read where it lies in the installer, or a data file of its set: a descriptor and
// the reader's place in the range. The descriptor's own position is remembered, so that reads
// that follow each other (the data blocks) need no seek.
struct RangeHandle {
    int descriptor = -1;
    RangeCursor cursor;
    int64_t descriptorPosition = -1;
    int slice = -1;          // the data file this handle reads, when it is checked
    bool readsBlocks = false;  // the second of the two handles the decoder opens per cabinet
};

// One decoder's walk over the cabinet. The counting pass is one; the extracting passes take
// the folders they claim, on threads of their own when there are several.
struct ExtractPass {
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
    // The cabinet's handles this pass opened; a handle is RangeHandleBase + its index. The client
    // functions run on the pass's own thread, so no other pass sees them.
    std::vector<RangeHandle> ranges;
    std::vector<int> sliceOpens;  // per data file checked: how often this pass opened it
};

// State of the running extraction; one extraction runs at a time.
struct ExtractorState {
    std::string prefix;
    std::string destination;
    std::string cabinetName;
    std::string cabinetPath;
    std::string cabinetFile;   // cabinetPath + cabinetName, as the decoder opens it
    FileRange range;           // the cabinet's bytes in cabinetFile
    std::vector<Slice> slices; // the data files of its set that are checked
    bool countingPass = false;
    int64_t expectedBytes = 0;
    // Learned by the counting pass: which folders go together, and the cabinet and folder of
    // every selected entry.
    cab::SetFolders folders;
    std::vector<std::pair<uint16_t, uint16_t>> selected;
    // Which pass decodes each group of folders; none counted when a single pass takes them all.
    cab::FolderClaims claims;
    SliceHashing hashing;
    std::atomic<int64_t> writtenBytes{0};
    std::atomic<int> shownBy{0};  // the pass whose entry the pages show, 0 for none
    std::atomic<bool> failed{false};
};

// Made before the program starts any thread (see installer_state.cpp), as is the slot that
// tells the write function, which has no context of its own, which pass is calling it.
ExtractorState TheExtractorState;
const DWORD PassSlot = TlsAlloc();

ExtractorState& State() { return TheExtractorState; }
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

RangeHandle* FindRange(int handle) {
    std::vector<RangeHandle>& ranges = CallingPass().ranges;
    const size_t index = size_t(handle - RangeHandleBase);
    return handle >= RangeHandleBase && index < ranges.size() && ranges[index].descriptor != -1 ? &ranges[index] : nullptr;
}

// The data file of the set that `name` opens, when it is one that is checked; -1 otherwise.
int SliceOf(const ExtractorState& state, const char* name) {
    if (state.countingPass) return -1;  // it reads the file lists alone
    for (size_t i = 0; i < state.slices.size(); ++i) {
        if (state.cabinetPath + state.slices[i].name == name) return int(i);
    }
    return -1;
}

// The decoder opens only cabinets, to read them; the entries' files are opened by OpenOutput.
// The cabinet being extracted opens as its byte range of the installer; a next cabinet of a set
// opens as a file of its own, through a range handle when it is checked.
int Open(const char* name, int flags, int mode) {
    const ExtractorState& state = State();
    const int slice = SliceOf(state, name);
    if (state.cabinetFile != name && slice < 0) return OpenDescriptor(name, flags, mode);
    const int descriptor = OpenDescriptor(name, flags, mode);
    if (descriptor == -1) return -1;
    ExtractPass& pass = CallingPass();
    std::vector<RangeHandle>& ranges = pass.ranges;
    size_t index = 0;
    while (index < ranges.size() && ranges[index].descriptor != -1) ++index;
    if (index == ranges.size()) ranges.emplace_back();
    ranges[index] = RangeHandle{descriptor, RangeCursor{slice < 0 ? state.range : FileRange(), 0}, -1, slice, false};
    if (slice >= 0) ranges[index].readsBlocks = ++pass.sliceOpens[size_t(slice)] % 2 == 0;
    return RangeHandleBase + int(index);
}

int32_t Read(int handle, void* buffer, uint32_t count) {
    RangeHandle* range = FindRange(handle);
    if (!range) return _read(handle, buffer, count);
    count = RangeReadCount(range->cursor, count);
    if (count == 0) return 0;
    const int64_t at = RangeFileOffset(range->cursor);
    int32_t got;
    if (range->descriptorPosition == at) {
        got = _read(range->descriptor, buffer, count);
    } else {
        got = ReadDescriptorAt(range->descriptor, at, buffer, count);
    }
    if (got < 0) {
        range->descriptorPosition = -1;
        return got;
    }
    range->cursor.position += got;
    range->descriptorPosition = at + got;
    if (range->readsBlocks) AskSliceHash(State().hashing, size_t(range->slice));
    return got;
}

int32_t Write(int handle, const void* buffer, uint32_t count) {
    ExtractorState& state = State();
    ExtractPass& pass = CallingPass();
    if (state.failed.load(std::memory_order_relaxed)) {  // another pass failed: stop writing
        pass.stopped = true;
        return -1;
    }
    int32_t written = _write(handle, buffer, count);
    if (written <= 0) return written;
    pass.entryWritten += written;
    const int64_t total = state.writtenBytes.fetch_add(written, std::memory_order_relaxed) + written;
    if (state.expectedBytes > 0) RaiseTotalPercent(Percent(total, state.expectedBytes));
    if (pass.showing && pass.entrySize > 0) Extraction().FilePercent = Percent(pass.entryWritten, pass.entrySize);
    return written;
}

int Close(int handle) {
    RangeHandle* range = FindRange(handle);
    if (!range) return _close(handle);
    const int result = _close(range->descriptor);
    *range = RangeHandle();
    return result;
}

int32_t Seek(int handle, int32_t offset, int origin) {
    RangeHandle* range = FindRange(handle);
    if (!range) return _lseek(handle, offset, origin == cab::SeekFromStart ? SEEK_SET : SEEK_CUR);
    const int64_t target = origin == cab::SeekFromStart ? offset : range->cursor.position + offset;
    return RangeSeek(range->cursor, target) ? int32_t(target) : -1;
}

// ---- Notifications ---------------------------------------------------------------------------

// Counts what the extraction will write and which folders it will decode; writes nothing.
int CountEntry(ExtractorState& state, const ExtractPass& pass, const cab::Notification* record) {
    state.expectedBytes += static_cast<uint32_t>(record->size);
    state.selected.emplace_back(pass.cabinet, record->iFolder);
    return 0;
}

// True when the pass decodes this entry's folder: it is the first to ask for its group, or took
// it before. A folder the counting pass did not see means the cabinet changed since.
int ClaimFolder(ExtractorState& state, const ExtractPass& pass, uint16_t folder) {
    if (state.claims.Folders() == 0) return 1;
    const int group = state.folders.GroupOf(pass.cabinet, folder);
    if (group < 0) return -1;
    switch (state.claims.Claim(size_t(group), pass.id)) {
        case cab::FolderClaim::Mine: return 1;
        case cab::FolderClaim::Others: return 0;
        default: return -1;
    }
}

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

int OnCopyFile(ExtractPass& pass, cab::Notification* record) {
    ExtractorState& state = State();
    ExtractionState& shared = Extraction();
    const size_t index = pass.entry++;
    if (state.countingPass) {
        shared.SpaceNeeded += RoundedEntrySpace(static_cast<uint32_t>(record->size));
        // Every entry, selected or not, tells which folders go together.
        state.folders.Note(pass.cabinet, record->iFolder, IsLaterPiece(record->str1));
    }
    // A name flagged as UTF-8 that is not ends the extraction, as any damage to the cabinet does.
    std::string entry;
    if (!cab::EntryNameText(record->str1, record->attribs, entry)) return -1;
    if (!HasPrefix(entry, state.prefix)) return 0;
    const EntryTarget target = TargetOf(entry, state.prefix);
    const std::string& rest = target.name;
    std::string path = state.destination + rest;
    if (!IsSafeRelativeName(rest) || path.size() > MaxPathLength) return -1;
    if (state.countingPass) return CountEntry(state, pass, record);
    if (state.failed.load(std::memory_order_relaxed)) {
        pass.stopped = true;
        return -1;
    }
    const int claim = ClaimFolder(state, pass, record->iFolder);
    if (claim != 1) return claim;
    int nobody = 0;
    pass.showing = state.shownBy.compare_exchange_strong(nobody, pass.id) || nobody == pass.id;
    if (pass.showing) {
        SetCurrentEntry(rest);
        shared.FilePercent = 0;
    }
    pass.entrySize = static_cast<uint32_t>(record->size);
    pass.entryWritten = 0;
    const int handle = target.piece > 1 ? OpenPieceOutput(path) : OpenEntryOutput(pass.made, path);
    // A file written in pieces is named once, by its first.
    if (handle != -1 && target.piece <= 1) pass.opened.emplace_back(index, path);
    return handle;
}

int OnCloseFileInfo(ExtractPass& pass, cab::Notification* record) {
    ExtractorState& state = State();
    std::string entry;
    cab::EntryNameText(record->str1, record->attribs, entry);  // read as OnCopyFile read it
    const EntryTarget target = TargetOf(entry, state.prefix);
    CloseEntryOutput(record->handle, state.destination + target.name, record->date, record->time, record->attribs,
                     target.piece == target.pieces);
    if (pass.showing) {  // the name stays shown until another entry takes its place
        pass.showing = false;
        state.shownBy = 0;
    }
    return 1;
}

int Notify(int kind, cab::Notification* record) {
    ExtractPass& pass = *static_cast<ExtractPass*>(record->user);
    switch (kind) {
        // The cabinet whose list the entries that follow come from.
        case cab::CabinetInfo:
            pass.cabinet = record->iCabinet;
            return 0;
        case cab::PartialFile:
            if (State().countingPass) State().folders.Note(pass.cabinet, record->iFolder);
            return 0;
        case cab::CopyFile: return OnCopyFile(pass, record);
        case cab::CloseFileInfo: return OnCloseFileInfo(pass, record);
        // The next cabinet of a set is a file beside this one, tried once: a name that leads
        // elsewhere is refused, and a cabinet that did not open ends the extraction.
        case cab::NextCabinet:
            return record->error != 0 || std::strpbrk(record->str1, "\\/:") != nullptr ? -1 : 0;
        default: return 0;
    }
}

// Walks the whole cabinet with a decoder of its own. A pass that fails, unless it only gave up
// after another one had, marks the extraction failed.
void RunPass(ExtractPass& pass) {
    ExtractorState& state = State();
    TlsSetValue(PassSlot, &pass);
    pass.sliceOpens.assign(state.slices.size(), 0);
    cab::ErrorRecord error;
    cab::Decoder* decoder = cab::Create(Alloc, Free, Open, Read, Write, Close, Seek, 1, &error);
    if (decoder) {
        // The cabinet and, when it is the first of a set, the next ones beside it.
        pass.ok = cab::CopySet(decoder, state.cabinetName.c_str(), state.cabinetPath.c_str(), Notify, nullptr, &pass) == 1;
        cab::Destroy(decoder);
    }
    TlsSetValue(PassSlot, nullptr);
    if (!pass.ok && !pass.stopped) state.failed = true;
}

DWORD WINAPI PassThread(LPVOID pass) {
    RunPass(*static_cast<ExtractPass*>(pass));
    return 0;
}

// How many passes extract: one per processor, no more than the groups of folders to decode.
unsigned PassCount(const ExtractorState& state) {
    std::vector<bool> selectedGroups(state.folders.Groups(), false);
    unsigned groups = 0;
    for (const auto& entry : state.selected) {
        const int group = state.folders.GroupOf(entry.first, entry.second);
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
void RunExtractingPasses(unsigned count) {
    std::vector<ExtractPass> passes(count);
    std::vector<HANDLE> threads;
    for (unsigned i = 0; i < count; ++i) passes[i].id = int(i) + 1;
    // A thread that does not start leaves its folders to the passes that do.
    for (unsigned i = 1; i < count; ++i) {
        HANDLE thread = CreateThread(nullptr, 0, PassThread, &passes[i], 0, nullptr);
        if (thread) threads.push_back(thread);
    }
    RunPass(passes[0]);
    if (!threads.empty()) WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE thread : threads) CloseHandle(thread);

    std::vector<std::pair<size_t, std::string>> opened;
    for (ExtractPass& pass : passes) {
        for (auto& file : pass.opened) opened.push_back(std::move(file));
    }
    std::sort(opened.begin(), opened.end());
    for (auto& file : opened) Extraction().ExtractedFiles.push_back(std::move(file.second));
}

DWORD WINAPI PrepareWorker(LPVOID) {
    InstallerState& installer = Installer();
    if (!Extract(installer.CabinetFile, installer.CabinetRange, installer.ExtractPrefix, installer.ExtractDestination,
                 installer.Slices)) {
        Extraction().ExtractFailed = true;
    }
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

bool Extract(const std::string& cabinetFile, const FileRange& range, const std::string& prefix,
             const std::string& destination, const std::vector<Slice>& slices) {
    ExtractorState& state = State();
    Extraction().SpaceNeeded = 0;
    state.prefix = prefix;
    state.destination = destination;
    size_t split = cabinetFile.rfind('\\');
    state.cabinetName = split == std::string::npos ? cabinetFile : cabinetFile.substr(split + 1);
    state.cabinetPath = split == std::string::npos ? std::string() : cabinetFile.substr(0, split + 1);
    state.cabinetFile = state.cabinetPath + state.cabinetName;
    state.range = range;
    state.slices = slices;
    Extraction().DamagedSlice.clear();
    state.expectedBytes = 0;
    state.folders = cab::SetFolders();
    state.selected.clear();
    state.claims = cab::FolderClaims();
    state.writtenBytes = 0;
    state.shownBy = 0;
    state.failed = false;

    state.countingPass = true;
    ExtractPass counting;
    RunPass(counting);
    state.countingPass = false;
    if (!counting.ok) return false;
    state.folders.Finish();
    Extraction().SelectedBytes = uint64_t(state.expectedBytes);

    const unsigned count = PassCount(state);
    if (count > 1) state.claims = cab::FolderClaims(state.folders.Groups());
    StartSliceHashing(state.hashing, state.cabinetPath, state.slices, state.failed);
    RunExtractingPasses(count);
    const int damaged = EndSliceHashing(state.hashing);
    if (damaged >= 0) Extraction().DamagedSlice = state.cabinetPath + state.slices[size_t(damaged)].name;
    return !state.failed && damaged < 0;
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
