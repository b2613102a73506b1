/*
 * Looks up the social service once, in the instance that wins the claim, and skips Init when it is
 * already initialised.
 */
#include "services/FbIntegration.h"

#include "core/Attribution.h"
#include "core/Log.h"
#include "core/Services.h"

namespace vd {

void FbIntegration::Awake() {
    if (!ClaimInstance()) return;
    SocialService* social = Services::Social();
    if (!social) {
        Log::Info("social", "no social service installed");
        return;
    }
    if (!social->IsInitialized()) social->Init();
}

}  // namespace vd
