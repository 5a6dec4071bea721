// The wildcard mask engine that every address, title and feed test of Nimbix goes through.
//
// Mask language: "*" is a gap that splits the mask into parts, "?" matches any one character,
// "~" matches one digit or a literal "~"; everything else matches itself. Positions are 1-based.
// The matching rules (the order check, the narrowing step, "**") decide which service owns an
// address, so their quirks are deliberate and covered by tests.
#pragma once

#include <string>
#include <string_view>

namespace nimbix {

// Start position of the match of the last find-only SearchReplace call that matched, -1 after
// every other call. Read it right after the call; each thread has its own.
extern thread_local int FoundPos;

// Masks hold at most this many parts; parts past it are ignored.
inline constexpr int kMaxMaskParts = 100;

// The byte the order check writes over already consumed text; only "?" matches it.
inline constexpr char kMaskFiller = '\xA8';

// First position at or after `from` where the star-free `part` matches `text`, or -1.
int FindMaskPart(std::string_view part, std::string_view text, int from);

// Finds (findOnly) or replaces up to `count` matches of `mask` in `text`. Returns true when at
// least one pass matched. A find leaves `text` unchanged and sets FoundPos; a replace edits it.
// Without caseSensitive, "A".."Z" fold to lower case for matching only; the replacement and the
// untouched rest of the text keep their case.
bool SearchReplace(std::string& text, std::string_view mask, std::string_view replacement,
                   bool findOnly, int count, bool caseSensitive);

// Convenience form of the program's "find" call: case-insensitive, one pass, text untouched.
// Returns the 1-based match position or -1 (and sets FoundPos like SearchReplace).
int FindMask(std::string_view text, std::string_view mask);

// Folds the ASCII letters "A".."Z" to lower case and leaves every other byte alone.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

}  // namespace nimbix
