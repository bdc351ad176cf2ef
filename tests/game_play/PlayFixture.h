#pragma once
// A dealt puzzle in the headless engine (sound on, so effects are recorded; the finger tutorial
// already seen) and one finger that touches it through the event dispatcher as the runner does.

#include "GameSceneFixture.h"

#include "engine/audio/Audio.h"
#include "engine/input/Touch.h"
#include "game/PieceHomeTable.h"

#include <algorithm>
#include <string>

class PlayTest : public GameSceneTest {
protected:
    // A new game of the puzzle with its tray filled.
    static GameLayer* dealt(const Puzzle& p) {
        ex_cInfo[kInfoSound] = 1;
        ex_cInfo[kInfoTutorial] = 4;
        GameLayer* layer = start(p);
        if (!layer) return nullptr;
        untilDealt(layer);
        engine::Audio::instance().clearRecord();
        return layer;
    }

    // One finger: down where it is created, then moves and the lift.
    class Finger {
    public:
        explicit Finger(engine::Vec2 at) : m_touch(engine::Touch::create(1, at)) { send(engine::TouchPhase::Began); }
        void moveTo(engine::Vec2 at) {
            m_touch->moveTo(at);
            send(engine::TouchPhase::Moved);
        }
        // Moves in `frames` equal steps with a frame before each.
        void glideTo(engine::Vec2 at, int frameCount) {
            const engine::Vec2 from = m_touch->location();
            for (int i = 1; i <= frameCount; ++i) {
                frames(1);
                moveTo(from + (at - from) * (static_cast<float>(i) / static_cast<float>(frameCount)));
            }
        }
        void lift() { send(engine::TouchPhase::Ended); }
        // Whether the scene claimed the touch.
        bool claimed(const GameLayer* layer) const { return layer->touchListener->hasClaimed(m_touch.get()); }
        engine::Vec2 at() const { return m_touch->location(); }

    private:
        void send(engine::TouchPhase phase) { engine::EventDispatcher::instance().dispatchTouch(phase, m_touch.get()); }
        engine::RefPtr<engine::Touch> m_touch;
    };

    // The home position of a piece.
    static engine::Vec2 home(const GameLayer* layer, const engine::Sprite* piece) {
        const PieceHome& h = pieceHome(ex_cPicCount, ex_cPicType, piece->tag() / 1000);
        return {h.x + layer->visibleOrigin.x, h.y + layer->visibleOrigin.y};
    }

    // Lifts the piece of tray slot `slot` with a short upward move and drops it with its centre
    // at `centre` (the finger 140 below); returns the piece. Runs no frame after the drop.
    static GameLayer::SpritePtr drop(GameLayer* layer, size_t slot, engine::Vec2 centre) {
        GameLayer::SpritePtr piece = layer->trayPieces.at(slot);
        const engine::Vec2 start = piece->position();
        Finger finger(start);
        finger.moveTo(start + engine::Vec2(0, 10));
        finger.moveTo(centre - engine::Vec2(0, 140));
        finger.lift();
        return piece;
    }

    static bool inTray(const GameLayer* layer, const GameLayer::SpritePtr& piece) {
        return std::find(layer->trayPieces.begin(), layer->trayPieces.end(), piece) != layer->trayPieces.end();
    }

    // Number of times the effect was asked for since the deal.
    static int effects(const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Audio::instance().record())
            n += e.kind == engine::AudioEvent::Kind::PlayEffect && e.name == name;
        return n;
    }

    // Input is on: touches, keys and both button menus.
    static bool inputOn(const GameLayer* layer) {
        return layer->touchListener->isEnabled() && layer->keyListener->isEnabled() && layer->mainMenu->isEnabled() &&
               layer->previewMenu->isEnabled();
    }
};
