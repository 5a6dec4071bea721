// Which service owns an address.
#pragma once

#include <string>
#include <string_view>

#include "catalog/service_table.h"

namespace nimbix {

inline constexpr int kNoService = -9999;

// The service whose ownership mask matches earliest in the address (case-insensitive mask find);
// equal positions keep the lower catalogue index. kNoService when no mask matches.
int FindServiceByUrl(const ServiceTable& Srv, std::string_view url);

// True when "?tab=" or "&tab=" occurs after the first character.
bool HasTabQuery(std::string_view url);

}  // namespace nimbix
