/*
 * Keeps the consent state in two places: stored settings that outlive the process, and public
 * flags for this launch that the consent scene polls. init() fills the flags from the device
 * country, checkGdprOn() decides from them, and checkIp() decides from a server's answer or its
 * watchdog, whichever comes first. setAgree(), setDisAgree() and setNoEu() each write both stored
 * answers and consentApplies together.
 */
#include "consent/GdprManager.h"

#include "consent/GdprHostCalls.h"
#include "consent/GdprRules.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/storage/Settings.h"

namespace {
constexpr const char* kWatchdogKey = "onGdprCheckIpTimer";

engine::RefPtr<GdprManager>& instanceSlot() {
    static engine::RefPtr<GdprManager> instance;
    return instance;
}

engine::Settings& settings() {
    return engine::Settings::instance();
}
}  // namespace

GdprManager* GdprManager::getInstance() {
    auto& slot = instanceSlot();
    // The slot is still empty while init() runs, so nothing called from init() may ask for the
    // instance, or it would start making another one.
    if (!slot) slot = engine::createObject<GdprManager>();  // runs init()
    return slot.get();
}

void GdprManager::purgeGdprManager() {
    instanceSlot().reset();
}

GdprManager::~GdprManager() {
    // The scheduled lambda holds a bare `this`, so it must be gone before the object is.
    engine::Scheduler::instance().unschedule(this, kWatchdogKey);
}

bool GdprManager::init() {
    const std::string country = gdpr_getDeviceCountry();
    // Stored first because isEuCountry() below reads the country back from the settings, not from
    // the local variable.
    setCountry(country);
    consentApplies = getGdprAgree();
    euCountry = isEuCountry();
    noCountry = gdprIsNoCountry(country);
    showConsentScreen = false;
    return true;
}

bool GdprManager::checkGdprOn() {
    // With the question closed, consentApplies keeps the stored answer that init() loaded.
    if (!getGdprCheckOn()) return false;
    if (!noCountry && euCountry) {
        consentApplies = true;
        showConsentScreen = true;
        return true;
    }
    // A country such as "US" ends here: the question is stored as closed, and later launches
    // return at the first test.
    setNoEu();
    return false;
}

bool GdprManager::isEuCountry() {
    return gdprIsEuCountry(getCountry());
}

std::string GdprManager::getCountry() {
    return settings().getString(kCountryKey, "");
}
void GdprManager::setCountry(const std::string& country) {
    settings().setString(kCountryKey, country);
}
bool GdprManager::getGdprCheckOn() {
    return settings().getBool(kCheckOnKey, true);
}
void GdprManager::setGdprCheckOn(bool on) {
    settings().setBool(kCheckOnKey, on);
}
bool GdprManager::getGdprAgree() {
    return settings().getBool(kAgreeKey, false);
}
void GdprManager::setGdprAgree(bool agree) {
    settings().setBool(kAgreeKey, agree);
}

void GdprManager::setAgree() {
    setGdprAgree(true);
    setGdprCheckOn(false);
    consentApplies = true;
}

void GdprManager::setDisAgree() {
    setGdprAgree(false);
    setGdprCheckOn(true);
    consentApplies = false;
}

void GdprManager::setNoEu() {
    setGdprAgree(false);
    setGdprCheckOn(false);
    consentApplies = false;
}

void GdprManager::goDetailView() {
    const std::string host = settings().getString(kInfoHostKey, kDefaultInfoHost);
    const std::string url = gdprDetailUrl(host);
    if (url.empty()) {
        engine::logOnce(std::string("the setting ") + kInfoHostKey + " is not a host name: \"" + host + "\"");
        return;
    }
    gdpr_openUrl(url);
}

void GdprManager::checkIp(const std::string& url) {
    // A check started again replaces the one running.
    m_http.cancelAll();
    ipCheckTimedOut = false;
    ipCheckPending = true;
    ipCheckElapsed = 0;
    engine::Scheduler::instance().schedule(
        this, kWatchdogKey, [this](float dt) { onGdprCheckIpTimer(dt); }, 1.0f / 60.0f, -1, 0.0f);

    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    // The two limits count separately, so a 2 s connect and a 2 s wait would pass both; the
    // watchdog is what holds the whole check to 3 s.
    request.connectTimeout = std::chrono::seconds(3);
    request.readTimeout = std::chrono::seconds(3);
    // The answer is one word; anything long is not an answer.
    request.maxBodyBytes = 4096;
    request.tag = "checkIp";
    m_http.send(std::move(request),
                [this](const engine::HttpResponse& r) { onCheckIpResponse(&engine::HttpClient::instance(), r); });
}

void GdprManager::onGdprCheckIpTimer(float dt) {
    ipCheckElapsed += dt;
    // Frame intervals summed in float fall a little short of 3 s; a tenth of a millisecond covers it.
    if (ipCheckElapsed + 1e-4f < kIpCheckSeconds) return;
    engine::Scheduler::instance().unschedule(this, kWatchdogKey);
    // An answer does not stop the timer, so it may get here with the check already settled; that
    // result must stand.
    if (!ipCheckPending) return;
    ipCheckPending = false;
    ipCheckTimedOut = true;
    consentApplies = false;
    setNoEu();
}

void GdprManager::onCheckIpResponse(engine::HttpClient* /*client*/, const engine::HttpResponse& response) {
    ipCheckPending = false;
    // After a timeout the player is already settled, and a late answer must not change that.
    if (ipCheckTimedOut) return;
    if (!response.succeeded) {
        engine::logLine("consent address check failed: " + response.error);
        consentApplies = false;
        setNoEu();
        return;
    }
    // The body is bytes; only its first character counts.
    if (gdprIsConsentAnswer(std::string(response.body.c_str()))) {
        consentApplies = true;
        showConsentScreen = true;
    } else {
        consentApplies = false;
        setNoEu();
    }
}
