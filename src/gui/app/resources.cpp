#include "gui/app/resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitNimbixQrc() {
    Q_INIT_RESOURCE(nimbix);
}

namespace nimbix {

void InitResources() {
    InitNimbixQrc();
}

}  // namespace nimbix
