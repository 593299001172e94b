// The shared corpus of peer cabinets (CORPUS_DIR) lies beside the repository on our own machines
// only; a clone anywhere else has none. The tests that read it then skip, naming the folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline bool CorpusPresent() {
    std::error_code ignored;
    return std::filesystem::is_directory(std::string(CORPUS_DIR) + "/peer-cabs", ignored);
}

// Ends the calling test or SetUp as skipped when the corpus is absent.
#define SKIP_WITHOUT_CORPUS()                                                           \
    do {                                                                                \
        if (!CorpusPresent()) GTEST_SKIP() << "no shared corpus: " CORPUS_DIR " is missing"; \
    } while (0)
