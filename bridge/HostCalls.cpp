/*
 * Turns each game-side request into a static void call on the host activity, by method name and
 * JNI signature. The functions pack their arguments as HostArg values and hand them to call(),
 * which goes through hostCallVoid to the live port. The progress reports read the shared globals
 * at the moment of the call, so these must be up to date beforehand. They also share ex_bChanged,
 * which every one of them leaves at 0.
 */
#include "bridge/HostCalls.h"

#include "app/GameGlobals.h"
#include "bridge/HostPort.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kNoArgs = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kInt = "(I)V";
constexpr const char* kProgress = "(II[B)V";
// Three ints and a byte array, returning void. The HostArg list must match the signature in order
// and type; the first int is ex_nStar in one caller and the time in another.
constexpr const char* kFullProgress = "(III[B)V";

// The analytics buffer of the three-text form: 63 bytes and the terminator.
constexpr size_t kAnalyticsBuffer = 64;

// Drops the result of hostCallVoid, so without a port or host method the caller goes on unaware.
void call(const char* method, const char* signature, const std::vector<HostArg>& args = {}) {
    hostCallVoid(kHostActivityClass, method, signature, args);
}

// A null pointer becomes an empty text, since building a std::string from null is undefined.
std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

// HostArg::bytes copies the table, so the argument is a snapshot that later changes to
// ex_cStarInfo don't touch.
HostArg starTable() { return HostArg::bytes(ex_cStarInfo, sizeof ex_cStarInfo); }

// The longest prefix of `text` within `limit` bytes that does not end inside a UTF-8 sequence.
std::string cutAtCharacter(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte dropped. With limit 63 and a three-byte character at 61..63,
    // text[63] is a continuation byte, so end moves back to 61 and the whole character goes.
    size_t end = limit;
    // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

void doGameCall(const char* package) { call("doGameCall", kText, {HostArg::text(textOf(package))}); }

void doHomepageCall() { call("doHomepageCall", kNoArgs); }

void doFacebookQuorvel() { call("doFacebookQuorvel", kNoArgs); }

void doYoutubeQuorvel() { call("doYoutubeQuorvel", kNoArgs); }

void doEtcLink() { call("doEtcLink", kNoArgs); }

void doReward() {
    // Characters 24..35 of the identifier; an empty identifier passes an empty text.
    constexpr size_t kTailStart = 24;
    const char* tail = ex_szUuid + kTailStart;
    // strnlen stops at the terminator or the end of the buffer, whichever comes first.
    call("doReward", kText, {HostArg::text(std::string(tail, strnlen(tail, kUuidSize - kTailStart)))});
}

void doGalleryCall(short slot) { call("doGalleryCall", kInt, {HostArg::integer(slot)}); }

void doCameraCall(short slot) { call("doCameraCall", kInt, {HostArg::integer(slot)}); }

void doMultiPlayLogin() { call("doMultiPlayLogin", kNoArgs); }

void doMultiPlayLogout() { call("doMultiPlayLogout", kNoArgs); }

void doMultiQuickStart() { call("doMultiQuickStart", kNoArgs); }

void doMultiPlayStart() { call("doMultiPlayStart", kNoArgs); }

void doMultiPlayEnd() { call("doMultiPlayEnd", kNoArgs); }

void doMultiMatchCnt(char count) {
    // A byte passes sign-extended, whatever the signedness of char on the platform.
    call("doMultiMatchCnt", kInt, {HostArg::integer(static_cast<signed char>(count))});
}

void doConnectTimeOut() { call("doConnectTimeOut", kNoArgs); }

void doMultiPlayResult() {
    // Clearing before the call means that a change flagged while it runs stays flagged.
    ex_bChanged = 0;
    call("doMultiPlayResult", kProgress, {HostArg::integer(ex_nRuby), HostArg::integer(ex_nHint), starTable()});
}

void doSinglePlayResult() {
    ex_bChanged = 0;
    call("doSinglePlayResult", kFullProgress,
         {HostArg::integer(ex_nStar), HostArg::integer(ex_nRuby), HostArg::integer(ex_nHint), starTable()});
}

void doChallengePlayResult(int time) {
    // The flag picks the host method here, so it can be cleared only after the branch.
    if (ex_bChanged == 1) {
        call("doChallengePlayResult2", kFullProgress,
             {HostArg::integer(time), HostArg::integer(ex_nRuby), HostArg::integer(ex_nHint), starTable()});
    } else {
        call("doChallengePlayResult1", kInt, {HostArg::integer(time)});
    }
    ex_bChanged = 0;
}

void doInfoChange() {
    ex_bChanged = 0;
    call("doInfoChange", kProgress, {HostArg::integer(ex_nRuby), HostArg::integer(ex_nHint), starTable()});
}

void doAchievePicLoad() { call("doAchievePicLoad", kNoArgs); }

void doAchieveUnlock() { call("doAchieveUnlock", kNoArgs); }

void doLeaderboards() { call("doLeaderboards", kNoArgs); }

void doAchievement() { call("doAchievement", kNoArgs); }

void doSelectPlayers() { call("doSelectPlayers", kNoArgs); }

void doInvitationInbox() { call("doInvitationInbox", kNoArgs); }

void doToastMessage(const char* text) { call("doToastMessage", kText, {HostArg::text(textOf(text))}); }

void doBannerAdOn() { call("doBannerAdOn", kNoArgs); }

void doBannerAdOff() { call("doBannerAdOff", kNoArgs); }

void doMiddleAdOn() { call("doMiddleAdOn", kNoArgs); }

void doMiddleAdOff() { call("doMiddleAdOff", kNoArgs); }

void doFullAdOn() { call("doFullAdOn", kNoArgs); }

// Passes the name at full length; only the three-text form cuts.
void doGooanalytics(const char* name) { call("doGooanalytics", kText, {HostArg::text(textOf(name))}); }

void doGooanalytics(const char* a, const char* b, const char* c) {
    // The commas count towards the 63 bytes, and a null text keeps its place: "a", null, "c" gives
    // "a,,c".
    const std::string joined = textOf(a) + "," + textOf(b) + "," + textOf(c);
    call("doGooanalytics", kText, {HostArg::text(cutAtCharacter(joined, kAnalyticsBuffer - 1))});
}

void doExit() { call("doExit", kNoArgs); }
