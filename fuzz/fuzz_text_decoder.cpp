// The text decoder on any bytes and code page; text it decodes, written back in its encoding (or as
// UTF-8 where the code page's bytes would read as another text), decodes to the same lines.
#include <string>

#include "document/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tle;
    const std::string codePage = fuzz::CodePageFor(size);
    const TextLines decoded = DecodeText(std::string(reinterpret_cast<const char*>(data), size), codePage);
    if (!decoded.ok) return 0;
    std::string text;
    for (size_t i = 0; i < decoded.size(); ++i)
        text.append(decoded[i]).append("\r\n");
    const auto bytes = EncodeText(text, decoded.encoding, codePage);
    if (!bytes) return 0;  // a character the code page reads but cannot write: the save refuses it
    const TextLines again = DecodeText(*bytes, codePage);
    fuzz::Require(again.ok, "written text decodes again");
    fuzz::Require(again.size() == decoded.size(), "written text keeps its lines");
    for (size_t i = 0; i < decoded.size(); ++i)
        fuzz::Require(again[i] == decoded[i], "written text keeps every line");
    return 0;
}
