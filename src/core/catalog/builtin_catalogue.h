// The built-in service catalogue: a compiled-in template whose host placeholders ("{WebmailHost}",
// "{WebmailHostPrefix}", ...) are filled from the host settings.
#pragma once

#include <string>
#include <string_view>

#include "catalog/host_settings.h"

namespace nimbix {

// The template as compiled in (generated from resources/catalogue.ini).
extern const std::string_view kCatalogueTemplate;

// Replaces every "{Key}" whose Key is a host setting, or a host setting ending in "Host"
// followed by "Prefix" (its HostPrefix), with that value; other braces stay as they are.
std::string FillHostPlaceholders(std::string_view text, const HostSettings& hosts);

// The catalogue text written to "tmp.ini" at every normal start.
std::string BuiltinCatalogueText(const HostSettings& hosts);

}  // namespace nimbix
