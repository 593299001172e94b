// The folder stream: entries opened one after the other, each checked to end where its listed
// size says, so that a file that grew or shrank since it was listed fails the cabinet instead of
// shifting every later entry.
#include "tools/cabwriter/folder_reader.h"

#include <algorithm>

#include "filerange/file_names.h"
#include "filerange/file_position.h"

namespace cabwriter {

bool FolderReader::Read(uint8_t* buffer, uint32_t size, std::string& error) {
    while (size > 0) {
        if (left_ == 0 && !OpenNext(error)) return false;
        uint32_t piece = uint32_t(std::min<uint64_t>(left_, size));
        const CabinetEntry& entry = entries_[current_];
        if (file_) {
            if (std::fread(buffer, 1, piece, file_) != piece) return Changed(entry, error);
        } else {
            std::copy_n(entry.contents.data() + (entry.size - left_), piece, buffer);
        }
        buffer += piece;
        size -= piece;
        left_ -= piece;
        if (left_ == 0 && !FinishEntry(error)) return false;
    }
    return true;
}

bool FolderReader::OpenNext(std::string& error) {
    while (next_ < end_) {
        current_ = next_++;
        const CabinetEntry& entry = entries_[current_];
        if (!entry.sourcePath.empty()) {
            file_ = OpenFile(entry.sourcePath, "rb");
            if (!file_ || (entry.sourceOffset > 0 && !SeekFile(file_, int64_t(entry.sourceOffset)))) {
                CloseFile();
                error = "cannot read '" + entry.sourcePath + "'";
                return false;
            }
        }
        left_ = entry.size;
        if (left_ > 0) return true;
        if (!FinishEntry(error)) return false;
    }
    error = "internal error: folder stream ran past its entries";
    return false;
}

bool FolderReader::FinishEntry(std::string& error) {
    if (file_) {
        // A piece that is not the file's last is followed by more of the file.
        const CabinetEntry& entry = entries_[current_];
        const bool lastPiece = entry.sourceSize == 0 || entry.sourceOffset + entry.size == entry.sourceSize;
        bool atEnd = std::fgetc(file_) == EOF;
        CloseFile();
        if (atEnd != lastPiece) return Changed(entry, error);
    }
    return true;
}

bool FolderReader::Changed(const CabinetEntry& entry, std::string& error) {
    error = "'" + entry.sourcePath + "' changed size while the cabinet was written";
    return false;
}

void FolderReader::CloseFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace cabwriter
