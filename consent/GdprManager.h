#pragma once
// Decides whether consent applies to this player and remembers the answer across launches in the
// engine's stored settings: "GDPR_COUNTRY" (the device country last reported), "GDPR_CHECK_ON"
// (the question is still open, default true) and "GDPR_AGREE" (consent given, default false).
// The decision is made at launch from the device's country; an address check over HTTP with a
// 3-second watchdog may be started before the consent scene. One instance per process, engine
// thread only.

#include "engine/core/Ref.h"
#include "engine/network/HttpRequestOwner.h"

#include <string>

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

class GdprManager : public engine::Ref {
public:
    // The stored settings' keys.
    static constexpr const char* kCountryKey = "GDPR_COUNTRY";
    static constexpr const char* kCheckOnKey = "GDPR_CHECK_ON";
    static constexpr const char* kAgreeKey = "GDPR_AGREE";
    // The setting naming the consent-information host behind the detail page, and its default.
    static constexpr const char* kInfoHostKey = "GDPR_INFO_HOST";
    static constexpr const char* kDefaultInfoHost = "gdpr.quorvel.com";
    // The address check gives up after this long.
    static constexpr float kIpCheckSeconds = 3.0f;

    // The one instance; made and initialised on first use.
    static GdprManager* getInstance();
    // Releases the instance (application shutdown); a running address check is dropped.
    static void purgeGdprManager();

    ~GdprManager() override;

    // Takes the device country from the host, stores it and sets the flags from it.
    bool init();
    // The launch decision: true when the consent scene must ask at this launch. Settles a player
    // outside the list, or without a country, as never to be asked.
    bool checkGdprOn();
    // True when the stored country is in the list.
    bool isEuCountry();

    std::string getCountry();
    void setCountry(const std::string& country);
    bool getGdprCheckOn();
    void setGdprCheckOn(bool on);
    bool getGdprAgree();
    void setGdprAgree(bool agree);

    // Consent given: not asked again.
    void setAgree();
    // Consent withdrawn: asked again at the next launch.
    void setDisAgree();
    // Not concerned: never asked again.
    void setNoEu();
    // Opens the consent detail page in the host's browser.
    void goDetailView();

    // Starts the address check: an empty POST to `url`; its answer decides like the launch does.
    void checkIp(const std::string& url);
    // The address check's watchdog, every 1/60 s while the check runs.
    void onGdprCheckIpTimer(float dt);
    // The address check's HTTP completion.
    void onCheckIpResponse(engine::HttpClient* client, const engine::HttpResponse& response);

    bool euCountry = false;
    bool noCountry = false;
    bool consentApplies = false;
    bool showConsentScreen = false;
    bool ipCheckPending = false;
    bool ipCheckTimedOut = false;
    float ipCheckElapsed = 0;

private:
    engine::HttpRequestOwner m_http;
};
