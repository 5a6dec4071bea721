/*
 * Maps an address to its owning service by scanning each service's SubURL masks for the earliest
 * positive match position. Also detects tab queries, which callers use to skip re-navigation.
 */
#include "routing/service_lookup.h"

#include "routing/wildcard_pattern.h"

namespace nimbix {

int FindServiceByUrl(const ServiceTable& Srv, std::string_view url) {
    // 99999 starts above any realistic position; the strict < below lets the first service to
    // reach a position keep it.
    int best = 99999;
    int result = kNoService;
    for (int i = 0; i < Srv.SrvCount; ++i) {
        for (const std::string& mask : Srv[i].SubURL) {
            if (mask.empty()) {
                continue;
            }
            const int position = FindMask(url, mask);
            if (position > 0 && position < best) {
                best = position;
                result = i;
            }
        }
    }
    return result;
}

bool HasTabQuery(std::string_view url) {
    for (std::string_view marker : {"?tab=", "&tab="}) {
        const std::size_t at = url.find(marker);
        if (at != std::string_view::npos && at > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace nimbix
