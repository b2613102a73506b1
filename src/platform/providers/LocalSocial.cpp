/*
 * Logs the start once; the flag makes later calls return early.
 */
#include "platform/providers/LocalSocial.h"

#include "core/Log.h"

namespace vd {

void LocalSocial::Init() {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("social", "local social service initialised");
}

}  // namespace vd
