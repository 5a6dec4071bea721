// Scripts run in pages. Parameters are passed JSON-encoded, never pasted into script text.
#pragma once

#include <string>
#include <string_view>

namespace nimbix {

// A JSON string literal of UTF-8 text (quotes, backslashes, control characters, "<", and the
// line separators U+2028/U+2029 escaped).
std::string JsonQuote(std::string_view text);

// Clicks every DIV but the first whose class name is exactly `className`, when the document
// has more than two DIVs; the result is the number clicked.
std::string ClickDivsScript(std::string_view className);

// Sets the style display of the element with that id to "inline" or "none", when it exists.
std::string ElementDisplayScript(std::string_view elementId, bool shown);

}  // namespace nimbix
