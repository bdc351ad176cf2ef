/*
 * Checks the texts and numbers the host passes for cross-promotion and turns them into calls on
 * MoreManager. Limits and enum choices are settled on the calling thread, so a refused call ends
 * there and leaves MoreManager untouched. An accepted call becomes a closure that runs at once on
 * the engine thread or is queued for it from another.
 */
#include "bridge/MoreEntryPoints.h"

#include "engine/core/EngineThread.h"
#include "engine/core/Log.h"
#include "more/MoreCatalogue.h"
#include "more/MoreManager.h"

#include <functional>

namespace {

void applyOnEngineThread(std::function<void()> change) {
    if (engine::isEngineThread())
        change();
    else
        engine::runOnEngineThread(std::move(change));
}

// The text when it is there and within `limit` bytes.
HostText within(const HostText& text, size_t limit, const char* what) {
    if (!text) return std::nullopt;
    // The limit itself still passes: with kMaxMoreText, 255 bytes are kept and 256 are dropped.
    if (text->size() > limit) {
        engine::logLine(std::string("host cross-promotion ") + what + " of " + std::to_string(text->size()) +
                        " bytes dropped: at most " + std::to_string(limit));
        return std::nullopt;
    }
    return text;
}

}  // namespace

namespace hostentry {

void NativeMoreSet(const HostText& osKey, const HostText& imgType, const HostText& country, const HostText& ownAppId,
                   const HostText& url, int screen, int noAuto) {
    const HostText key = within(osKey, kMaxMoreText, "platform key");
    const HostText type = within(imgType, kMaxMoreText, "image type");
    const HostText own = within(ownAppId, kMaxMoreText, "app id");
    const HostText address = within(url, kMaxMoreUrl, "address");
    const std::string place = within(country, kMaxMoreText, "country").value_or("");
    // An over-long required text is already nothing here, so it stops the call just as a missing
    // one does.
    if (!key || !type || !own || !address) {
        engine::logLine("host NativeMoreSet without its platform key, image type, app id or address; ignored");
        return;
    }
    QUOR_OS os;
    if (moreSameText(*key, "AOS_PACKAGE")) {
        os = QUOR_OS_ANDROID;
    } else if (moreSameText(*key, "iOS_APPID")) {
        os = QUOR_OS_IOS;
    } else {
        engine::logLine("host NativeMoreSet with platform key '" + *key + "'; ignored");
        return;
    }
    int imageType;
    if (moreSameText(*type, "webp")) {
        imageType = 0;
    } else if (moreSameText(*type, "png")) {
        imageType = 1;
    } else {
        engine::logLine("host NativeMoreSet with image type '" + *type + "'; ignored");
        return;
    }
    // The two numbers are read differently: any nonzero screen selects QUOR_SCREEN_COL, while
    // noAuto must be exactly 1, so 2 leaves the automatic showing on.
    const QUOR_SCREEN layout = screen != 0 ? QUOR_SCREEN_COL : QUOR_SCREEN_ROW;
    const bool noAutoShow = noAuto == 1;
    // The captures are copies, since a queued closure can run after the host's strings are gone.
    applyOnEngineThread([os, imageType, layout, own = *own, place, address = *address, noAutoShow] {
        MoreManager::getInstance()->connect_cdn(os, imageType, layout, own, place, address, noAutoShow);
    });
}

void NativeInstallPackage(const HostText& package) {
    const HostText name = within(package, kMaxMoreText, "package");
    if (!name || name->empty()) return;
    applyOnEngineThread([name = *name] { MoreManager::getInstance()->addInstalledPackage(name); });
}

}  // namespace hostentry
