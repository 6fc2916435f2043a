#pragma once
#include <string>
#include <string_view>

#include "engine/core/JsonDocument.h"

namespace engine::json {

// Parses `text` into `out` (which must be fresh). False when `text` is not one JSON value (a NUL
// byte anywhere included), with nlohmann's exception text or what was expected in `error`, or when an object gives one key twice, with what was
// expected in `error` and the key's path ("$.objects") in `errorAt` ("" for nlohmann's errors).
bool Parse(std::string_view text, Document& out, std::string& error, std::string* errorAt = nullptr);

} // namespace engine::json
