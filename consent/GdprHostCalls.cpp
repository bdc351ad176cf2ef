/*
 * Passes the consent code's three requests to static host methods through the host port, turning a
 * missing text result into an empty string.
 */
#include "consent/GdprHostCalls.h"

#include "bridge/HostPort.h"

std::string gdpr_getDeviceCountry() {
    return hostCallText(kGdprHostClass, "gdpr_getCountry", "()Ljava/lang/String;").value_or("");
}

std::string gdpr_getDeviceLanguage() {
    return hostCallText(kGdprHostClass, "gdpr_getLanguage", "()Ljava/lang/String;").value_or("");
}

void gdpr_openUrl(const std::string& url) {
    hostCallVoid(kGdprHostClass, "gdpr_openUrl", "(Ljava/lang/String;)V", {HostArg::text(url)});
}
