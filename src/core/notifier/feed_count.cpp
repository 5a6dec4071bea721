#include "notifier/feed_count.h"

#include <cctype>
#include <climits>

#include "routing/wildcard_pattern.h"

namespace nimbix {

FeedRead ReadFeedCount(std::string text) {
    FeedRead read;
    if (text.find("fullcount") == std::string::npos) {
        return read;
    }
    read.isFeed = true;
    struct Step {
        const char* mask;
        const char* replacement;
        int count;
    };
    static constexpr Step kSteps[] = {
        {"</fullcount>*", "", 1}, {"*<fullcount", "", 1}, {"*>", "", 1},
        {"<*>", "", 999},         {"<*>", "", 999},       {"*fullcount", "<fullcount", 1},
        {"&lt;", "<", 999},       {"&gt;", ">", 999},     {"<fullcount>", "", 1},
        {"</fullcount>*", "", 1},
    };
    for (const Step& step : kSteps) {
        SearchReplace(text, step.mask, step.replacement, false, step.count, false);
    }
    // The remaining text as a whole number.
    if (text.empty() || text.size() > 9) {
        return read;
    }
    long value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])) &&
            !(i == 0 && text[i] == '-' && text.size() > 1)) {
            return read;
        }
    }
    value = std::stol(text);
    read.count = static_cast<int>(value);
    return read;
}

}  // namespace nimbix
