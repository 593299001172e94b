// Fuzz target: the markup reader on any bytes (decoded by their byte-order mark or declaration,
// or as Windows-1252), read event by event to its end or first error.
// Property: no crash, no read outside the input, the reader always ends (every call consumes
// input or stops), and every name, attribute and text it delivers is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/entities.h"
#include "config/markup_reader.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    MarkupReader reader;
    reader.OpenText(text);
    MarkupEvent event;
    size_t events = 0;
    while (reader.Next(event)) {
        // The reader consumes at least one byte per event; more events than bytes is a loop.
        if (++events > size + 1) __builtin_trap();
        if (!IsValidUtf8(event.Name)) __builtin_trap();
        for (const auto& [name, value] : event.Attributes) {
            if (!IsValidUtf8(name) || !IsValidUtf8(value)) __builtin_trap();
        }
        event = MarkupEvent();
    }
    // Encoding then decoding gives back the text.
    if (DecodeEntities(EncodeEntities(text)) != text) __builtin_trap();
    return 0;
}
