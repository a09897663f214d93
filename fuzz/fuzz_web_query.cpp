// The web page's query string.
#include "app/web/WebQuery.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::WebOptions options;
    std::string error;
    if (!app::ParseWebQuery(std::string(reinterpret_cast<const char*>(data), size), options, error) && error.empty())
        __builtin_trap(); // a refused query always says why
    return 0;
}
