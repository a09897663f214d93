// The JSON reader itself: any bytes give a value or an error with a place, never a throw.
#include "engine/core/JsonFile.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonResult r = engine::ParseJsonText(text, "input");
    if (!r) {
        const engine::JsonError& e = r.error();
        // A place, when given, lies inside the text (the column may name the end).
        if (e.line > 0 && (e.column == 0 || e.line > size + 1 || e.column > size + 1)) std::abort();
        if (e.Text().find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
