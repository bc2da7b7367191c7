// Byte texts as JSON values without loss. JSON strings must be UTF-8, but file
// names on Linux are any bytes and captions come from old files. A text that is
// valid UTF-8 is a plain JSON string; any other text is the object
// {"bytes": "..."} in which "%" and every byte that is not part of a valid
// UTF-8 sequence are written as "%" and two upper-case hex digits, so that the
// readable rest stays readable ("Fotos/%FCber.jpg").
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// Strict UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

nlohmann::ordered_json TextToJson(std::string_view text);

// The text a value holds; nothing when it is neither form or its escapes are broken.
std::optional<std::string> TextFromJson(const nlohmann::ordered_json& value);
