#include "consent/GdprManager.h"

namespace {
engine::RefPtr<GdprManager>& instanceSlot() {
    static engine::RefPtr<GdprManager> instance;
    return instance;
}
}  // namespace

GdprManager* GdprManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = engine::createObject<GdprManager>();
    return slot.get();
}

void GdprManager::purgeGdprManager() { instanceSlot().reset(); }

bool GdprManager::checkGdprOn() { return showConsentScreen; }
