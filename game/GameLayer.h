#pragma once
// The puzzle scene: the board with its outline guide, the top bar with the clock, the hint count
// and the preview, hint and pause buttons, the pieces (cut from the picture along the piece
// mask, shown at home, then dropped, shuffled and dealt into the tray), the tray's scroll
// indicator and the popups, all built hidden when the scene is created. The source is split by
// concern: GameLayer.cpp (fields, build, per-frame update, listeners), GameLayerDeal.cpp
// (cutting and the deal), GameLayerPopups.cpp (popup contents, opening and closing, their
// buttons, the back key, restart and leaving the scene), GameLayerHints.cpp (top-bar buttons,
// hint flight, preview), GameLayerClear.cpp (the clear, rewards, result popup, fireworks) and
// GameLayerTray.cpp (the tray's scrolling, slots and scroll indicator), GameLayerTouch.cpp
// (picking, dragging, turning, returning and snapping pieces).
//
// Fields keep the names the rest of the puzzle code uses; they are public so that the scene's
// handlers, its tests and the driver read one model.

#include "engine/actions/Animation.h"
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
#include "game/TrayScroll.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Scene;
class Touch;
}  // namespace engine

class UIXScrollView;
struct ResumeGame;

class GameLayer : public engine::Layer {
public:
    using SpritePtr = engine::RefPtr<engine::Sprite>;

    // Button tags of the top bar (cb_GameMainBtn_touched).
    enum MainButton { kPreviewButton = 0, kHintButton = 1, kPauseButton = 2 };
    // Button tags of the popups.
    enum PopupButton {
        kYesButton = 0,
        kNoButton = 1,
        kOkButton = 2,
        kSoundOffButton = 9,
        kSoundOnButton = 10,
        kMenuButton = 14,
        kQuitButton = 14,
        kRetryButton = 15,
        kRestartButton = 15,
        kContinueButton = 16,
        kNextButton = 17,
        kBuyButton = 22,
    };
    // Popup identifiers kept in ex_cPopup.
    enum PopupId {
        kReviewPopup = 5,
        kHintBuyPopup = 12,
        kNoRubyPopup = 15,
        kPausePopup = 16,
        kResultPopup = 17,
        kLeavePopup = 18,
        kMatchErrorPopup = 19
    };
    // Tag of the whole picture (removed by tag before an online rematch).
    static constexpr int kFullPictureTag = 3;
    // Tags inside the popups.
    static constexpr int kRubyBackgroundTag = 0;
    static constexpr int kMessageLabelTag = 1;
    static constexpr int kChallengeRewardTag = 2;
    // Z-orders of the scene.
    static constexpr int kPieceZ = 10;
    static constexpr int kTutorialZ = 410;
    static constexpr int kEffectZ = 32002;
    static constexpr int kPopupZ = 32003;
    // Tag of the action that glides a tray piece to its slot.
    static constexpr int kTraySlideTag = 7001;

    // A scene holding a built GameLayer (an empty scene when the build fails).
    static engine::Scene* scene();
    GameLayer();
    ~GameLayer() override;
    // The build: backgrounds, status row, buttons, digits, ring, hint effect, popups, pieces,
    // dimmer, listeners, the update and the music. False only when the layer cannot start.
    bool init() override;
    const char* typeName() const override { return "GameLayer"; }

    // --- every frame ---------------------------------------------------------------------------
    // The deal, the return from the background, the play-time clock and its analytics event.
    void update(float dt) override;
    // Draws the scene with the tray's pieces cut to the inside of the tray (GameLayerTray.cpp).
    void visit(engine::Renderer& renderer, const engine::Affine& parentToWorld, uint8_t parentOpacity,
               engine::Color3B parentColor) override;
    void view_gametime();
    void view_hintNumber();

    // --- cutting and the deal (GameLayerDeal.cpp) ----------------------------------------------
    // Cuts the picture along the piece mask into sprites placed at their home positions and
    // draws the drop order; a picture that cannot be cut is refused and no piece is made.
    void make_piece();
    // Starts dropping the pieces (after 0.5 s of waiting or at the first touch).
    void deal_start();
    // Drops this frame's pieces; true when the last one has dropped.
    bool deal_drop();
    // Every piece has dropped to the tray line: fade them all out.
    void cb_piecedrop_done();
    // Scale, maybe turn, shuffle and place the pieces in the tray, and fade them in.
    void cb_piecefadeout_done();
    // The tray is full: input on, the tutorial or the menus.
    void cb_piecefadein_done();
    // The finger tutorial of the first games.
    void tutorial_prepare(engine::Sprite* piece);
    void tutorial_start();
    void tutorial_end();
    void cb_fingermove_done_1();
    void cb_fingermove_done_2();
    void cb_fingermove_done_3();

    // --- the tray's scroll indicator (GameLayerTray.cpp) ---------------------------------------
    // Sizes the indicator for the new trayContentWidth at offset 0 (creating it the first time)
    // and leaves it disabled until the deal ends.
    void tray_indicator_setup();
    // Switches the indicator on or off, when there is one.
    void tray_indicator_enable(bool on);

    // --- tray scrolling (GameLayerTray.cpp) ------------------------------------------------------
    // True when the screen point, seen through the camera, lies in trayRect; `hitPoint` gets the
    // point in the layer's coordinates.
    bool hitTest(engine::Vec2 point, const engine::Camera* camera, engine::Vec2* hitPoint) const;
    using engine::Node::hitTest;
    // The touch's current and previous points in the layer; false without a tray touch's camera
    // or when either point lies outside the tray.
    bool calculateCurrAndPrevTouchPoints(engine::Touch* touch, engine::Vec2* current, engine::Vec2* previous) const;
    // Records one finger displacement and the time it took (the last five are kept).
    void gatherTouchMove(engine::Vec2 delta);
    // The release velocity from the recorded moves; zero when they took half a second or more.
    engine::Vec2 calculateTouchMoveVelocity() const;
    // How far the tray content would lie outside its window after moving by `addition`.
    engine::Vec2 getHowMuchOutOfBoundary(engine::Vec2 addition = {});
    // Sets scrollX (the pieces are not moved).
    void setInnerContainerPosition(engine::Vec2 position);
    static bool fltEqualZero(engine::Vec2 point);
    // Whether the running automatic scroll brakes; starts braking when the content just left.
    bool isNecessaryAutoScrollBrake();
    void startAutoScroll(engine::Vec2 delta, float seconds, bool attenuated);
    // The glide after a release.
    void startInertiaScroll(engine::Vec2 velocity);
    // Springs the content back into its window in 1 s when it lies outside; false when inside.
    bool startBounceBackIfNeeded();
    // Moves the content, mirrors it to the indicator and sets every tray piece's x at once.
    void moveInnerContainer(engine::Vec2 delta, bool bounceAllowed);
    // Advances the inertia or bounce-back scroll; the per-frame update calls it while autoScrolling.
    void processAutoScrolling(float dt);
    // The tray follows the finger, at half speed while outside its window.
    void scrollChildren(engine::Vec2 delta);
    // The finger left the tray: bounce back or glide on.
    void handleReleaseLogic(engine::Touch* touch);
    // Every tray piece moves in 0.2 s to its slot for the current scrollX.
    void tray_slide();
    // Renumbers the tray pieces' tags by their tray positions.
    void tray_renumber();
    // trayContentWidth for the pieces now in the tray (at least the window), given to the
    // indicator, which is hidden.
    void tray_indicator_resize();

    // --- drawn feedback (GameLayerLook.cpp) -----------------------------------------------------
    // Lays the checker ground of the level's cells over the board sprite, as its child.
    void build_board_ground(engine::Node* board);
    // A soft shadow under the held piece, as children drawn under it; hide removes it.
    void piece_shadow_show(engine::Sprite* piece);
    void piece_shadow_hide();
    // A short warm glow over a piece that has landed home, removed when it has faded.
    void piece_snap_glow(engine::Sprite* piece);

    // --- piece handling (GameLayerTouch.cpp) -----------------------------------------------------
    // Lifts selectedPiece out of the tray onto the board (up by 140, scale 1).
    void piece_choice();
    // Puts selectedPiece back into the tray near where it was dropped.
    void piece_rearrange();
    // Number of board pieces exactly on their home positions and upright.
    int16_t match_piece() const;
    // A piece has moved into its place (snap or hint): the clear when it was the last one,
    // otherwise input back on.
    void cb_piece_movedone();

    // --- buttons, popups, keys and touches -----------------------------------------------------
    void cb_GameMainBtn_touched(engine::Ref* sender);
    void cb_GmaePopup1Btn_touched(engine::Ref* sender);
    void cb_GamePopup2Btn_touched(engine::Ref* sender);
    void cb_GamePopup3Btn_touched(engine::Ref* sender);
    void cb_GamePausePopupBtn_touched(engine::Ref* sender);
    // Opens a popup: its id in ex_cPopup, the dimmer shown, the game frozen (outside online
    // matches), menus and touches off.
    void popup_visible(engine::Sprite* popup, signed char id);
    // Closes a popup and reverses popup_visible.
    void popup_invisible(engine::Sprite* popup);
    // Places and fills the message popup for the review request (5), too few rubies (15) or the
    // leave confirmation (18), then opens it as that popup.
    void message_popup_show(signed char id);
    // Restart from the pause popup: every piece back into the tray in a new order, clock at 0.
    void restart_game();
    // Starts leaving the scene: music, update and input stop; the next scene follows 0.3 s later.
    void pre_replaceScene();
    // Replaces the scene by the title (returnToTitle) or the picture selection.
    void cb_replaceTimer(float delta);

    // --- hints and preview (GameLayerHints.cpp) ------------------------------------------------
    // The hint button: flies the first tray piece (or the first misplaced board piece) home.
    void hint_use();
    // The preview button, a board touch or the back key while the picture shows: fade it out.
    void preview_fadeout();
    void cb_preview_done();
    void cb_hint_anistart();
    void cb_hint_anidone();

    // --- clear and results (GameLayerClear.cpp) ------------------------------------------------
    // The last piece is in place: rewards, best time, reports, the picture fades in.
    void gameclear_proc();
    void cb_game_cleardone();
    // One firework; it schedules the next until the scene is left.
    void cb_result_effect();
    void cb_resultstar_done();
    // Shows a time as mm:ss in four result digit sprites.
    void view_resulttime(const std::vector<SpritePtr>& digits, float seconds);
    // Shows ex_nRuby right-aligned in six digit sprites.
    void viewRubyView(const std::vector<SpritePtr>& digits);
    // The result part of opening popup 17: times, stamps and sound.
    void result_show();

    // --- the online match (GameLayerOnline.cpp) ------------------------------------------------
    // The online layout: gauges, flags, the online result and leave/error popups, the rematch wait.
    void build_online_layout();
    // Resets the match state and hides the rematch wait.
    void netgame_init();
    // Shows a count on the gauge of side 0 (the player) or 1 (the opponent).
    void netgame_gage(char side, char count);
    // Ends the match with the error popup showing `text`.
    void netgame_exception(const char* text);
    // The leave confirmation's buttons and text in the leave and error popup.
    void netgame_leave_confirm();
    // The match part of the per-frame update: clock or idle timeout, the new-record blink, one
    // host message.
    void netgame_update(float dt);
    // The online part of opening the result: best time, picture copy, win or lose.
    void netgame_result_show();
    // The rematch button: asks the host and waits ten seconds for the new match.
    void netgame_rematch();
    // Both asked for a rematch: the new picture decodes and its pieces are cut on the texture
    // workers; the new match begins (netgame_rematch_start) once they are in.
    void netgame_rematch_prepare();
    void netgame_rematch_start();
    // Every piece and the whole picture leave the scene.
    void netgame_clear_board();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- the unfinished single game kept across app restarts (GameLayerResume.cpp) ------------
    // The popup that offers a saved game of this picture, level and options, and its buttons.
    static constexpr signed char kResumePopup = 20;
    enum ResumeButton { kResumeContinueButton = 30, kResumeNewGameButton = 31 };
    // At the start of the build: reads the saved game (a damaged one is removed) and, when it is
    // this game's, takes its shape set so that the pieces are cut as they were.
    void resume_check();
    // At the end of the build: opens the offer when resume_check found this game's save.
    void resume_offer();
    void cb_GameResumePopupBtn_touched(engine::Ref* sender);
    // Every frame of a single game: after moves, writes the game at most once a second.
    void resume_tick(float dt);
    // Writes the game now if it is an unfinished single game that has left the deal behind.
    void resume_save();
    // Removes the saved game (the clear, a restart).
    void resume_forget();
    // The back key while the offer is open: leaves the scene with the save untouched; false when
    // the offer is not open.
    bool resume_back_key();
    // The app goes to the background: the running puzzle, if any, writes its game.
    static void resume_save_running();
    SpritePtr resumePopup;
    std::shared_ptr<ResumeGame> resumePending;  // the saved game the offer would continue
    std::vector<unsigned char> resumeWritten;   // the pieces as last written (the clock aside)
    float resumeWait = 0;                       // seconds since the last write
    int hintsUsed = 0;

    // --- geometry --------------------------------------------------------------------------------
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;

    // --- pieces and the deal ---------------------------------------------------------------------
    std::vector<SpritePtr> pieces;  // by piece index, from make_piece until the tray is filled
    int maxPieceWidth = 0;
    SpritePtr fullPicture;  // the whole picture, tag 3, z 32003
    std::vector<int16_t> dealOrder;
    int dealIndex = 0;
    int dealPerFrame = 1;
    bool started = false;
    bool dealing = false;
    bool dealHolding = false;  // from the cut to the filled tray: buttons off, touches off once dealing
    float startDelay = 0;
    float trayGap = 20;
    float trayScale = 1;
    std::vector<SpritePtr> trayPieces;   // the tray, left to right
    std::vector<SpritePtr> boardPieces;  // pieces on the board, in the order they left the tray
    float trayContentWidth = 0;
    float scrollX = 0;
    UIXScrollView* trayScrollBar = nullptr;  // a child of the layer from the first deal on
    int topZOrder = 10;

    // --- piece handling --------------------------------------------------------------------------
    SpritePtr selectedPiece;
    SpritePtr heldShadowPiece;  // the piece that carries the held-piece shadow, if any
    engine::Size selectedSize;
    bool draggingPiece = false;
    bool fromTray = false;
    bool trayTouched = false;
    bool rotating = false;
    float rotateStartAngle = 0;
    float spinStartRotation = 0;
    float pieceStartRotation = 0;
    engine::Vec2 touchStart;
    engine::Vec2 touchCurrent;
    SpritePtr spinHandle;
    engine::Rect trayRect;

    // --- tray scrolling --------------------------------------------------------------------------
    float leftBoundary = 0, rightBoundary = 0, topBoundary = 0, bottomBoundary = 0;
    engine::Vec2 outOfBoundary;
    bool outOfBoundaryDirty = true;
    const engine::Camera* trayTouchCamera = nullptr;
    std::deque<engine::Vec2> moveDeltas;
    std::deque<float> moveTimes;
    int64_t lastMoveTime = 0;
    bool autoScrolling = false;
    bool autoScrollAttenuate = true;
    engine::Vec2 autoScrollStart, autoScrollDelta;
    float autoScrollTotalTime = 0, autoScrollElapsed = 0;
    bool autoScrollOutside = false;
    bool autoScrollBraking = false;
    engine::Vec2 brakingStart;
    bool traySliding = false;  // tray pieces may be gliding to their slots (tray_slide)

    // --- clock, hints, preview, tutorial ---------------------------------------------------------
    float gameTime = 0;
    float playReportTimer = 0;
    std::vector<SpritePtr> timeDigits;  // 4: mm:ss
    std::vector<SpritePtr> hintDigits;  // 2
    float timeDigitX = 0;
    float hintDigitX = 0;
    SpritePtr hintEffect;
    engine::RefPtr<engine::Animation> hintAnimation;
    bool hintBlocked = false;
    SpritePtr tutorialFinger, tutorialGhost;
    engine::Vec2 tutorialTarget;
    float tutorialLift = 0;

    // --- menus, listeners, popups ----------------------------------------------------------------
    engine::RefPtr<engine::Menu> mainMenu;     // hint and pause
    engine::RefPtr<engine::Menu> previewMenu;  // preview
    engine::RefPtr<engine::KeyListener> keyListener;
    engine::RefPtr<engine::TouchListener> touchListener;
    SpritePtr dimmer;
    SpritePtr pausePopup, resultPopup, hintBuyPopup, messagePopup;
    engine::RefPtr<engine::MenuItem> soundOnItem, soundOffItem;
    std::vector<SpritePtr> resultTimeDigits;  // 4: mm:ss of the clear
    std::vector<SpritePtr> bestTimeDigits;    // 4: mm:ss of the best challenge time
    std::vector<SpritePtr> rubyDigits;        // 6: the player's rubies in the hint purchase popup
    float resultDigitX = 0;
    SpritePtr resultStar, spinStar, gridStar;
    bool leaving = false;
    bool returnToTitle = true;

    // --- online match ----------------------------------------------------------------------------
    bool matchRunning = false;
    // The agreed rematch's pieces are on their way: host messages wait until the match begins.
    bool rematchLoading = false;
    signed char playerWon = 0;
    float idleTime = 0;
    signed char newRecord = 0;
    signed char blinkTicks = 0;
    SpritePtr gaugeBars[2], gaugeEnds[2], gaugeHeads[2], playerFlags[2];
    SpritePtr newRecordMark;
    engine::RefPtr<engine::Label> matchLabel;
    engine::RefPtr<engine::ProgressBar> matchProgress;
    engine::RefPtr<engine::MenuItem> matchItems[3];

private:
    // Build steps.
    void build_status_row();
    void build_buttons();
    void build_digits();
    void build_hint_effect();
    void build_popups();
    void build_pause_popup();
    void build_result_popup();
    void build_hint_buy_popup();
    void build_message_popup();
    void build_listeners();
    void build_online_result_popup();
    void build_online_leave_popup();
    // The picture file of ex_nSelectIdx: a built-in asset or an imported photo.
    std::string picture_file() const;
    // A digit sprite on a strip frame showing cell `cell` of `cellW` x `cellH` cells from x0.
    SpritePtr digit_sprite(const std::string& frame, float x0, int cell, float cellW, float cellH);
    void add_result_time_row(float y, std::vector<SpritePtr>& digits);
    // The tray line's y.
    float tray_line_y() const;
    // The tray's offset, content width and window for the scroll arithmetic.
    TrayExtent tray_extent() const;
    // Sets every tray piece's x from its slot and scrollX.
    void tray_place();
    // The gap a lifted piece left in the tray closes (the row slides).
    void tray_close_gap();
    // The home position of a piece on the screen.
    engine::Vec2 piece_home(const engine::Sprite* piece) const;
    // Input off while a piece moves home in `seconds`, then cb_piece_movedone.
    void piece_snap(engine::Sprite* piece, float seconds);
};
