// Key scripts as --keys gives them: any text is parsed or refused with its place.
#include <deque>
#include <string>
#include <string_view>

#include "forecast/front_ends/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::deque<KeyScriptItem> items;
    std::string error;
    parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size), items, &error);
    return 0;
}
