// Reading the unread count out of the webmail's Atom feed, as the browser holds it: the XML
// itself, or the engine's rendered view of it in which the tags are escaped text.
#pragma once

#include <string>

namespace nimbix {

struct FeedRead {
    bool isFeed = false;  // the page contains "fullcount"
    int count = -1;       // the count, -1 when no number was left
};

FeedRead ReadFeedCount(std::string pageText);

}  // namespace nimbix
