#pragma once

#include "data/Observer.h"

class QObject;

namespace quillvane {

// An ObservationScheduler that posts each job to the Qt main thread's event
// loop; it may be called from any thread. Jobs run only while `context` is
// alive: once it is destroyed, pending and later jobs are dropped, so a
// screen that goes away stops receiving deliveries. `context` must live on
// the main thread, and the QCoreApplication must outlive every call.
ObservationScheduler mainThreadScheduler(QObject* context);

} // namespace quillvane
