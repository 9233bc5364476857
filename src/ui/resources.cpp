#include "ui/resources.h"

#include <QtCore/qglobal.h>

// Outside any namespace, as the resource initialiser requires.
static void InitTarvikResources() {
    Q_INIT_RESOURCE(tarvik);
}

namespace tle {

void InitResources() {
    InitTarvikResources();
}

}  // namespace tle
