// The update information of an update page's title, as any server could send it: parsing either
// gives four fields without "|" or raises MalformedUpdateRecord, and an accepted record always
// lies under the product root with a size in range.
#include <cstdlib>
#include <string>

#include "update/update_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string payload(reinterpret_cast<const char*>(data), size);
    const std::string root = "https://nimbix.example.org/";
    try {
        const nimbix::UpdateRecord record = nimbix::ParseUpdateRecord(payload);
        for (const std::string* field : {&record.md5, &record.url, &record.version}) {
            if (field->find('|') != std::string::npos) {
                std::abort();
            }
        }
        if (nimbix::IsAcceptableUpdate(record, root) &&
            (record.url.compare(0, root.size(), root) != 0 || record.size < 100000 ||
             record.size > 50000000 || record.md5.size() != 32)) {
            std::abort();
        }
    } catch (const nimbix::MalformedUpdateRecord&) {
    }
    return 0;
}
