#pragma once
// FIXME: stand-in for the cross-promotion manager until it is built: no catalogue is ever
// fetched, so it is never ready unless a test marks it so. It offers the instance and the
// readiness question that the logo scene asks.

#include "engine/core/Ref.h"

#include <string>

// A decoration image of the cross-promotion scene: 1 once on disk, and its address or local path.
struct _MoreEtcInfo {
    int state = 0;
    std::string path;
};
extern _MoreEtcInfo g_etcInfo[6];

class MoreManager : public engine::Ref {
public:
    // The one instance, made on first use.
    static MoreManager* getInstance();
    // Deletes the instance (application shutdown).
    static void closeInstance();

    bool init() { return true; }
    // Whether to show the cross-promotion scene now. The first question of a launch is the
    // automatic showing and falls on the scene with the catalogue's chance; every later one
    // answers the plain readiness.
    bool isMoreViewOk();

    short showRate = 10;
    bool catalogueReady = false;
    bool firstQuery = true;
    bool noAutoShow = false;

    static MoreManager* m_Instance;
};
