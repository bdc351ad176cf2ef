#pragma once
// FIXME: stand-in for the consent manager until it is built: it never asks for consent and
// stores nothing. It offers the instance, the flags and the launch decision that the launch and
// the stand-in consent and terms scenes read; the flags can be set directly to walk the launch
// through the consent scene.

#include "engine/core/Ref.h"

class GdprManager : public engine::Ref {
public:
    // The one instance, made on first use.
    static GdprManager* getInstance();
    // Releases the instance (application shutdown).
    static void purgeGdprManager();

    bool init() { return true; }
    // The launch decision: true when the consent scene must ask at this launch. The stand-in
    // reports the flag as it stands and settles nothing.
    bool checkGdprOn();
    // The answers the title's consent popups record. The stand-in only moves the flags.
    void setAgree() { consentApplies = true; }
    void setDisAgree() { consentApplies = false; }
    void setNoEu() { consentApplies = false; }
    // Opens the consent detail page; the stand-in opens nothing.
    void goDetailView() {}

    bool euCountry = false;
    bool noCountry = false;
    bool consentApplies = false;
    bool showConsentScreen = false;
    bool ipCheckPending = false;
    bool ipCheckTimedOut = false;
    float ipCheckElapsed = 0;
};
