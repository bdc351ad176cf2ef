#include "more/MoreManager.h"

#include "engine/core/Clock.h"

#include <cstdlib>

_MoreEtcInfo g_etcInfo[6];
MoreManager* MoreManager::m_Instance = nullptr;

MoreManager* MoreManager::getInstance() {
    if (!m_Instance) {
        m_Instance = engine::createObject<MoreManager>();
        if (m_Instance) m_Instance->retain();  // held until closeInstance()
    }
    return m_Instance;
}

void MoreManager::closeInstance() {
    if (!m_Instance) return;
    m_Instance->release();
    m_Instance = nullptr;
}

bool MoreManager::isMoreViewOk() {
    if (!firstQuery) return catalogueReady;
    firstQuery = false;
    if (noAutoShow || !catalogueReady) return false;
    std::srand(static_cast<unsigned>(engine::Clock::instance().wallSeconds()));
    return std::rand() % 100 < showRate;
}
