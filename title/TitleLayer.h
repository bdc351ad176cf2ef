#pragma once
// The title scene: the title art in the player's language, the ruby count, the main menu (play,
// challenge, online match, achievements, more games, leaderboards, share, social page), the
// slide panel with the online-service buttons, and the popups, all built hidden when the scene
// is created: settings, the shared message popup (exit, reward, sign-in request), the social
// bonus, the shared board (attendance calendar or challenge) and, where consent applies, the two
// consent popups. The source is split by concern: TitleLayer.cpp (fields, build, opening and
// closing popups, the main menu, the ruby display, leaving the scene), TitleLayerPopups.cpp (the
// settings, message and social-bonus popups and their buttons), TitleLayerPanel.cpp (the slide
// panel, its touches and the back key), TitleLayerChallenge.cpp (the challenge popup),
// TitleLayerConsent.cpp (the consent popups), TitleLayerGreeting.cpp (what greets the player on
// entry, the 0.1 s title timer, the reward and sign-in popups), TitleLayerAttendance.cpp (the
// daily calendar), TitleLayerOnline.cpp (the wait for an online match and the host's messages)
// and TitleLayerEffects.cpp (the decorative particles). The rules they follow without engine
// types are in TitleRules.h.
//
// Fields keep the names the rest of the title code uses; they are public so that the scene's
// handlers, its tests and the driver read one model.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressBar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Touch;
}  // namespace engine

class TitleLayer : public engine::Layer {
public:
    using SpritePtr = engine::RefPtr<engine::Sprite>;

    // Tags of the main menu (cb_TitleMainBtn_touched) and of the pad menu.
    enum MainButton {
        kExitButton = 0,
        kSetupButton = 2,
        kPlayButton = 3,
        kChallengeButton = 4,
        kMultiButton = 5,
        kAchieveButton = 6,
        kMoreButton = 7,
        kLeaderButton = 8,
        kBottomMoreButton = 9,
        kShareButton = 10,
        kFacebookButton = 11,
        kYoutubeButton = 12,
        kPadButton = 13,
    };
    // Tags of the slide panel's menu.
    enum SlideButton {
        kSlideMultiButton = 14,
        kSlideAchieveButton = 15,
        kSlideLeaderButton = 16,
        kSlideFriendButton = 17,
        kSlideInvitationButton = 18,
        kLoginButton = 19,
        kLogoutButton = 20,
    };
    // Tags of the settings popup (cb_TilteSetPopupBtn_touched).
    enum SetupButton {
        kSetupCloseButton = 1,
        kSoundOnButton = 9,
        kSoundOffButton = 10,
        kReviewButton = 11,
        kRewardButton = 12,
        kSocialButton = 13,
        kConsentButton = 31,
    };
    // Tags of the message popup (cb_TitleCommonPopupBtn_touched) and of the social-bonus and
    // challenge popups.
    enum PopupButton {
        kYesButton = 0,
        kNoButton = 1,
        kOkButton = 2,
        kMoreGameButton = 3,
        kCloseButton = 1,
        kChallengeStartButton = 21,
    };
    // Tags of the consent popups' buttons.
    enum ConsentButton {
        kConsentAgreeButton = 32,
        kConsentDisagreeButton = 33,
        kConsentDetailButton = 34,
        kNoticeYesButton = 0,
        kNoticeNoButton = 1,
    };
    // Popup identifiers kept in ex_cPopup.
    enum PopupId {
        kExitPopup = 1,
        kChallengePopup = 2,
        kSetupPopup = 3,
        kGetItemPopup = 7,
        kRewardPopup = 8,
        kSigninPopup = 20,
        kConsentPopup = 21,
        kConsentNoticePopup = 22,
    };
    // Tags inside the popups.
    static constexpr int kRubyBackgroundTag = 20;
    static constexpr int kMessageLabelTag = 25;
    static constexpr int kChallengeCoverTag = 24;
    static constexpr int kUuidLabelTag = 26;
    static constexpr int kVersionLabelTag = 27;
    // Tags on the shared board while it shows the attendance calendar: the calendar (0), the
    // stamps of days 1..9, the OK button (2, in its menu) and the reward display (20..24).
    static constexpr int kCalendarTag = 0;
    static constexpr int kRewardRubyTag = 20;
    static constexpr int kRewardPictureTag = 24;
    // Tags of the layer's own nodes, for tests and the driver's tree.
    static constexpr int kTitleArtTag = 100;
    static constexpr int kMainMenuTag = 101;
    static constexpr int kPadMenuTag = 102;
    static constexpr int kSlideMenuTag = 103;
    // Z-orders of the scene.
    static constexpr int kDimZ = 10;
    static constexpr int kPopupZ = 11;
    static constexpr int kPadOpenZ = 12;
    static constexpr int kPadClosedZ = 2;
    // How far the slide panel moves to open, and the swipe that closes it.
    static constexpr float kPanelTravel = 490;
    // Key of the title timer.
    static constexpr const char* kTitleTimerKey = "title_timer";

    // A scene holding a built TitleLayer.
    static engine::Scene* scene();
    // Every image file the next title entry's build loads (in the player's language, with the
    // social button of that entry and the consent popups where consent applies), so that the
    // scene before it can have them decoded on the texture cache's workers.
    static std::vector<std::string> buildImages();
    TitleLayer();
    ~TitleLayer() override;
    // The build, in its order: art, menus, ruby digits, dimmer, panel, popups, wait display,
    // listeners, analytics; then the entry popups, the timer and the music.
    bool init() override;
    const char* typeName() const override { return "TitleLayer"; }

    // --- popups and the main menu (TitleLayer.cpp) ---------------------------------------------
    // Opens a popup: its sound, its id in ex_cPopup, the dimmer shown, the menus off.
    void popup_visible(engine::Sprite* popup, signed char id);
    // Closes a popup (the exit popup takes its advertisement with it) and reverses popup_visible.
    void popup_invisible(engine::Sprite* popup);
    // Opens the exit question with the medium advertisement above it.
    void viewExit();
    // Shows ex_nRuby right-aligned (at most 999999) in the six digit sprites.
    void viewRubyView(const std::vector<SpritePtr>& digits);
    // Before leaving the title: music off when asked, the challenge pulse and the timer stopped,
    // every event listener removed.
    void pre_replaceScene(bool stopMusic);
    // Ends the application.
    void cb_ExitTimer(float dt);
    void cb_TitleMainBtn_touched(engine::Ref* sender);
    // The more-games buttons: the cross-promotion scene when its catalogue is ready, else the
    // maker's homepage.
    void more_games();

    // --- popup buttons (TitleLayerPopups.cpp) ------------------------------------------------------
    void cb_TilteSetPopupBtn_touched(engine::Ref* sender);
    void cb_TitleCommonPopupBtn_touched(engine::Ref* sender);
    void cb_TitleFacePopupBtn_touched(engine::Ref* sender);

    // --- slide panel, touches and the back key (TitleLayerPanel.cpp) ---------------------------
    // Moves the panel by dx in 0.4 s with its menus and the back key off meanwhile.
    void slide_action(float dx);
    void cb_slidemove_done();
    // Opens the closed panel or closes the open one (the pad button).
    void pad_touched();
    // Closes the open panel.
    void slide_close();
    // True while the panel stands left of its parked place (open or moving).
    bool isPanelOpen() const;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- the challenge (TitleLayerChallenge.cpp) -----------------------------------------------
    // Fills sharedPopup with the challenge contents, hidden.
    void load_challengePopup();
    // Draws the picture and shows the challenge popup.
    void viewChallenge();
    void cb_TitleChallengePopupBtn_touched(engine::Ref* sender);

    // --- consent (TitleLayerConsent.cpp) -------------------------------------------------------
    // Builds gdprPopup and gdprNoticePopup, hidden.
    void makeGdprPopup();
    void cb_TitleGdprAgreePopupBtn_Touched(engine::Ref* sender);
    void cb_TitleGdprNoticePopupBtn_Touched(engine::Ref* sender);

    // --- entry and timer (TitleLayerGreeting.cpp) ----------------------------------------------
    // What greets the player when the title is entered: the attendance calendar, the sign-in
    // request (due on the first timer tick) or the challenge board, and a retried challenge.
    void checkPopupProcess();
    // Every 0.1 s while the title runs: restored progress merged, changed progress reported,
    // rewards announced, the match wait and one host message, the sign-in request, the effects.
    void cb_TitleTimer(float dt);
    // Announces the rubies of a rewarded advertisement ("Reward: %d" or "No Reward.").
    void viewRubyReward();
    // Asks the player to sign in to the online game service.
    void viewSigninRequest();

    // --- daily attendance (TitleLayerAttendance.cpp) -------------------------------------------
    // Builds and shows the calendar on the shared board and grants the ninth day's reward.
    void load_attendance();
    // The ninth stamp has faded in: the full calendar and the reward.
    void cb_Attendance_done();
    void cb_TitleAttendPopupBtn_touched(engine::Ref* sender);

    // --- the online match's wait (TitleLayerOnline.cpp) ---------------------------------------
    // Asks the host for a quick match and shows the waiting state.
    void multiplay_start();
    // Shows the waiting state: dimmer, label and the 20 s bar; menus and panel touches off.
    void multiplay_wait();
    // Leaves the waiting state.
    void exception_proc();
    // The matched race: its images decode on the workers, then the puzzle scene replaces the title.
    void start_online_game();
    // Handles the host message in ex_cMultiPlayMsg.
    void title_message();

    // --- decorative effects (TitleLayerEffects.cpp) --------------------------------------------
    void star_effect();
    void falling_effect();

    // --- geometry --------------------------------------------------------------------------------
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;

    // --- nodes -----------------------------------------------------------------------------------
    SpritePtr dimLayer;
    SpritePtr slidePanel;
    SpritePtr setupPopup;
    SpritePtr commonPopup;
    SpritePtr getItemPopup;
    SpritePtr sharedPopup;
    SpritePtr gdprPopup;        // null unless consent applies
    SpritePtr gdprNoticePopup;  // null unless consent applies
    std::vector<SpritePtr> rubyDigits;
    engine::RefPtr<engine::MenuItem> soundOnItem, soundOffItem;
    engine::RefPtr<engine::MenuItem> loginItem, logoutItem;
    engine::RefPtr<engine::MenuItem> yesItem, noItem, okItem, moreGameItem;
    engine::RefPtr<engine::MenuItem> challengeStartItem;  // null until the challenge popup is built
    engine::RefPtr<engine::Menu> mainMenu, padMenu, slideMenu;
    engine::RefPtr<engine::Label> uuidLabel;
    engine::RefPtr<engine::Label> waitLabel;
    engine::RefPtr<engine::ProgressBar> waitProgress;
    engine::RefPtr<engine::TouchListener> touchListener;
    engine::RefPtr<engine::KeyListener> keyListener;

    // --- state -----------------------------------------------------------------------------------
    float touchStartX = -1;
    float digitRectX = 0;
    signed char attendReward = 0;
    int16_t attendRewardOffset = -1;
    int16_t connectTicks = 0;
    signed char signinPending = 0;
    int16_t effectTicks = 0;
    signed char exitPending = 0;
    // A match has begun and its puzzle's images are decoding; the race follows when they are in.
    bool matchStarting = false;
    // This layer while it lives, for call-backs that may come after it has gone.
    std::shared_ptr<TitleLayer*> m_alive = std::make_shared<TitleLayer*>(this);

private:
    // Build steps.
    void build_main_menu();
    void build_ruby_digits();
    void build_slide_panel();
    void build_setup_popup();
    void build_common_popup();
    void build_get_item_popup();
    void build_wait();
    void build_listeners();
    // The screen centre.
    engine::Vec2 centre() const;
    // Where the closed panel is parked.
    engine::Vec2 panelParked() const;
    // Leaves the title for good: host exit, music and effects off, the engine ended `delay` later.
    void exit_application(float delay);
};
