// The benchmark's stand-in for the chunk check: every chunk is taken as read. Linked only into
// setup-stub-unchecked, which measures the cost of the check against the installer that makes it.
#include "driver/chunk_reader.h"

bool ChunkIntact(const uint8_t*, size_t, const Sha256Digest&) { return true; }
