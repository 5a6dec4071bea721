#include "catalog/service_table.h"

#include <stdexcept>

namespace nimbix {

TSrv& ServiceTable::operator[](int i) {
    if (!IsValidIndex(i)) {
        throw std::out_of_range("service index " + std::to_string(i));
    }
    return records_[static_cast<std::size_t>(i - kMinServiceIndex)];
}

const TSrv& ServiceTable::operator[](int i) const {
    return const_cast<ServiceTable&>(*this)[i];
}

int ActiveServiceIndex(const ServiceTable& Srv, bool barTimerRunning) {
    if (!barTimerRunning) {
        return -1;
    }
    for (int i = Srv.SrvCount - 1; i >= 0; --i) {
        if (Srv[i].Button.Visible && Srv[i].Button.Down) {
            return i;
        }
    }
    return -1;
}

}  // namespace nimbix
