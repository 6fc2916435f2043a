#pragma once
#include <string>
#include <string_view>

#include "engine/core/JsonDocument.h"

namespace engine::json {

// Parses `text` into `out` (which must be fresh). False, with nlohmann's exception text in
// `error`, when `text` is not one JSON value.
bool Parse(std::string_view text, Document& out, std::string& error);

} // namespace engine::json
