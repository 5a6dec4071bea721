#include "routing/wildcard_pattern.h"

#include <algorithm>
#include <vector>

namespace nimbix {

thread_local int FoundPos = -1;

namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

int Length(std::string_view s) {
    return static_cast<int>(s.size());
}

// The star-free runs of a mask, left to right, at most kMaxMaskParts of them.
std::vector<std::string_view> SplitMaskParts(std::string_view mask) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos < mask.size() && static_cast<int>(parts.size()) < kMaxMaskParts) {
        std::size_t star = mask.find('*', pos);
        std::size_t end = star == std::string_view::npos ? mask.size() : star;
        if (end > pos) {
            parts.push_back(mask.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return parts;
}

// One pass of the engine over the working text: where the match starts and how long it is.
struct PassResult {
    bool matched = false;
    int start = -1;
    int length = 0;
};

PassResult MatchStarred(const std::string& work, std::string_view mask,
                        const std::vector<std::string_view>& parts, int& from) {
    PassResult r;
    // Order check: each part must follow the previous one with at least one character between
    // them, because the overwrite reaches one character past the end of the part.
    r.matched = true;
    std::string scratch = work;
    for (std::string_view part : parts) {
        int e = FindMaskPart(part, scratch, from);
        if (e < 1) {
            r.matched = false;
            continue;
        }
        int last = std::min(e + Length(part), Length(scratch));
        std::fill(scratch.begin(), scratch.begin() + last, kMaskFiller);
    }

    const int n = static_cast<int>(parts.size());
    if (mask.front() == '*') {
        r.start = 1;
    } else {
        r.start = FindMaskPart(parts.front(), work, from);
        if (r.start > 0) {
            from = r.start + Length(parts.front());
        }
    }
    if (mask.back() == '*') {
        r.length = Length(work) - r.start + 1;
    } else {
        r.length = FindMaskPart(parts.back(), work, from) + Length(parts.back()) - r.start;
    }

    // Narrowing: move the start to later occurrences of the first part while the match keeps
    // its end and stays longer than the mask text. A mask ending in "**" switches this off.
    const bool noNarrowing = mask.size() >= 2 && mask.substr(mask.size() - 2) == "**";
    int pos = r.start;
    while (n >= 1 && r.start > 0 && r.length > 0 && pos > 1 && !noNarrowing) {
        pos = FindMaskPart(parts.front(), work, r.start + 1);
        if (pos < r.start + r.length - Length(mask) && pos > r.start + 1) {
            r.length -= pos - r.start;
            r.start = pos;
        } else {
            pos = -1;
        }
    }
    return r;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

int FindMaskPart(std::string_view part, std::string_view text, int from) {
    const int partLen = Length(part);
    const int textLen = Length(text);
    if (partLen == 0 || textLen == 0 || from > textLen) {
        return -1;
    }
    int i = 1;
    int j = std::max(from, 1);
    while (j <= textLen) {
        const char p = part[i - 1];
        const char t = text[j - 1];
        if ((p == '~' && IsAsciiDigit(t)) || t == p || p == '?') {
            ++i;
            if (i > partLen) {
                return j - partLen + 1;
            }
            ++j;
        } else {
            // The next attempt starts one position after the start of the failed one.
            j = j - i + 2;
            i = 1;
        }
    }
    return -1;
}

bool SearchReplace(std::string& text, std::string_view mask, std::string_view replacement,
                   bool findOnly, int count, bool caseSensitive) {
    // Folding is ASCII-only and keeps every length, so positions in the folded working text are
    // positions in the original too.
    std::string work = caseSensitive ? text : AsciiLower(text);
    const std::string foldedMask = caseSensitive ? std::string(mask) : AsciiLower(mask);
    const std::string_view m = foldedMask;
    const bool starred = m.find('*') != std::string_view::npos;
    const std::vector<std::string_view> parts =
        starred ? SplitMaskParts(m) : std::vector<std::string_view>{};

    int from = 1;
    int passes = 0;
    bool anyMatch = false;
    int start = -1;
    bool matched = false;
    do {
        PassResult r;
        if (!starred) {
            r.start = FindMaskPart(m, work, from);
            r.length = Length(m);
            r.matched = r.start > 0 && r.length > 0;
        } else {
            r = MatchStarred(work, m, parts, from);
        }
        start = r.start;
        matched = r.matched && r.start > 0 && r.length > 0;
        anyMatch = anyMatch || matched;

        if (matched && !findOnly) {
            const auto at = static_cast<std::size_t>(r.start - 1);
            const auto len = static_cast<std::size_t>(r.length);
            work.replace(at, len, replacement);
            if (!caseSensitive) {
                text.replace(at, len, replacement);
            }
            from = r.start + Length(replacement);
        }
        ++passes;
    } while (matched && !findOnly && passes < count);

    if (caseSensitive) {
        text = std::move(work);
    }
    FoundPos = (anyMatch && findOnly) ? start : -1;
    return anyMatch;
}

int FindMask(std::string_view text, std::string_view mask) {
    std::string copy(text);
    SearchReplace(copy, mask, {}, true, 1, false);
    return FoundPos;
}

}  // namespace nimbix
