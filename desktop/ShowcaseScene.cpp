/*
 * Builds a demonstration scene whose images are computed pixel by pixel in memory, so it needs no
 * picture files. The scene function creates the layer, init fills it with sprites, labels, a menu
 * and endless actions, and from then on only a tap changes its state. The menu button calls onTap,
 * which raises the count and rewrites the counter label that init stored.
 */
#include "desktop/ShowcaseScene.h"

#include "engine/actions/FadeActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/SceneManager.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <algorithm>
#include <cmath>

namespace desktop {

using namespace engine;

namespace {

// A rounded rectangle with a soft vertical gradient, drawn into memory.
Texture* roundedTexture(int w, int h, Color4B top, Color4B bottom, int radius) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        // Runs from 0 in the first row to 1 in the last, so h has to be at least 2.
        const float t = static_cast<float>(y) / static_cast<float>(h - 1);
        for (int x = 0; x < w; ++x) {
            // Distance outside the rounded corner decides the edge's coverage.
            const float cx = static_cast<float>(std::clamp(x, radius, w - 1 - radius));
            // The nearest point of the rectangle inset by the radius. The clamps need twice the
            // radius to stay below both sides. For a 140 pixel tile with radius 24 the centres
            // span 24 to 115, so pixel (0, 0) measures from (24, 24), about 33.9 away, which makes
            // d about 9.9 and the pixel fully transparent.
            const float cy = static_cast<float>(std::clamp(y, radius, h - 1 - radius));
            const float d = std::hypot(x - cx, y - cy) - static_cast<float>(radius);
            // The edge fades over one pixel: d of -0.5 or less is opaque, 0 gives half coverage
            // and 0.5 or more gives none.
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(top.r + (bottom.r - top.r) * t);
            p[1] = static_cast<uint8_t>(top.g + (bottom.g - top.g) * t);
            p[2] = static_cast<uint8_t>(top.b + (bottom.b - top.b) * t);
            p[3] = static_cast<uint8_t>(cover * (top.a + (bottom.a - top.a) * t));
        }
    }
    return Texture::create(std::move(img));
}

// A star of five points, for the rotating sprite.
Texture* starTexture(int size, Color4B color) {
    Image img;
    img.width = img.height = size;
    img.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    const float c = size / 2.0f, outer = size * 0.48f, inner = size * 0.2f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Supersample 4x4 for smooth edges.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, measured from the
                    // star's centre.
                    const float px = x + (sx + 0.5f) / 4 - c, py = y + (sy + 0.5f) / 4 - c;
                    // The quarter turn puts angle 0 towards row 0, so one point of the star faces
                    // that way.
                    const float ang = std::atan2(py, px) + 3.14159265f / 2;
                    const float r = std::hypot(px, py);
                    // Position within the current fifth of the circle, from 0 to 1. The two added
                    // turns keep the argument positive, since fmod would return a negative
                    // remainder for a negative angle.
                    const float seg = std::fmod(ang + 6.2831853f * 2, 6.2831853f / 5) / (6.2831853f / 5);
                    // The outline is at the outer radius where seg is 0 or 1 and at the inner one
                    // at 0.5. With size 160 the radii are 76.8 and 32, so seg 0.25 gives 54.4.
                    const float edge = inner + (outer - inner) * std::fabs(1 - 2 * seg);
                    if (r <= edge) ++inside;
                }
            uint8_t* p = img.pixel(x, y);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            // Up to 16 samples count as inside; 8 of them with alpha 255 give 127.
            p[3] = static_cast<uint8_t>(color.a * inside / 16);
        }
    return Texture::create(std::move(img));
}

}  // namespace

Scene* ShowcaseLayer::scene() {
    Scene* scene = Scene::create();
    auto* layer = new (std::nothrow) ShowcaseLayer();
    if (!layer) return scene;
    if (layer->init()) {
        scene->addChild(layer);
    }
    // Gives up the reference that came with new. The scene keeps an added layer alive, while a
    // layer whose init failed ends here and the caller gets an empty scene.
    layer->release();
    return scene;
}

bool ShowcaseLayer::init() {
    if (!Layer::init()) return false;
    const Size vs = SceneManager::instance().visibleSize();

    addChild(ColorLayer::create({46, 64, 110, 255}), -1);

    Label* title = Label::createWithSystemFont("Tilvanor", "Arial", 72);
    title->setPosition(vs.width / 2, 1150);
    addChild(title, 1);
    Label* subtitle = Label::createWithSystemFont("engine showcase", "Arial", 34);
    subtitle->setPosition(vs.width / 2, 1080);
    subtitle->setTextColor({255, 220, 120, 255});
    addChild(subtitle, 1);

    // A panel with three sprites: plain, tinted and half transparent, rotated.
    Sprite* panel = Sprite::createWithTexture(roundedTexture(640, 360, {255, 255, 255, 235}, {220, 230, 250, 235}, 28));
    panel->setPosition(vs.width / 2, 800);
    addChild(panel, 0, 10);

    Texture* tile = roundedTexture(140, 140, {255, 170, 80, 255}, {230, 90, 60, 255}, 24);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(tile);
        // Gives x 170, 360 and 550, evenly spread around the middle of the 720 point width, with
        // rotations of 0, 15 and 30 degrees.
        s->setPosition(170 + 190 * i, 800);
        s->setRotation(15.0f * i);
        if (i == 1) s->setColor({120, 200, 255});
        if (i == 2) s->setOpacity(128);
        addChild(s, 1, 20 + i);
    }

    Sprite* star = Sprite::createWithTexture(starTexture(160, {255, 215, 60, 255}));
    star->setPosition(vs.width / 2, 590);
    star->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
    addChild(star, 2, 30);

    // The tap button: a menu item that counts taps in the label under it.
    Texture* up = roundedTexture(static_cast<int>(kButtonW), static_cast<int>(kButtonH), {110, 210, 120, 255},
                                 {60, 160, 80, 255}, 30);
    Texture* down = roundedTexture(static_cast<int>(kButtonW), static_cast<int>(kButtonH), {60, 150, 75, 255},
                                   {40, 120, 55, 255}, 30);
    // The callback holds a bare pointer to this layer, so the button must not outlive it.
    MenuItem* button = MenuItem::create(Sprite::createWithTexture(up), Sprite::createWithTexture(down), nullptr,
                                        [this](MenuItem*) { onTap(); });
    button->setPosition(kButtonX, kButtonY);
    button->setTag(1);
    Label* caption = Label::createWithSystemFont("Tap me", "Arial", 44);
    // Relative to the button, its parent: (160, 55) is the middle of 320 by 110.
    caption->setPosition(kButtonW / 2, kButtonH / 2);
    button->addChild(caption, 1);
    Menu* menu = Menu::create({button});
    addChild(menu, 3, 40);

    // Kept as a plain pointer for onTap; the layer's child list is what keeps the label alive.
    m_counter = Label::createWithSystemFont("Taps: 0", "Arial", 40);
    m_counter->setPosition(vs.width / 2, 300);
    addChild(m_counter, 3, 50);

    // A hint that fades in and out forever.
    Label* hint = Label::createWithSystemFont("Esc = back, F9 = background", "Arial", 28);
    hint->setPosition(vs.width / 2, 120);
    hint->runAction(RepeatForever::create(Sequence::create({FadeTo::create(1.0f, 90), FadeTo::create(1.0f, 255)})));
    addChild(hint, 3, 60);
    return true;
}

void ShowcaseLayer::onTap() {
    ++m_taps;
    m_counter->setString("Taps: " + std::to_string(m_taps));
    // A little bounce on the counter shows the tap landed.
    m_counter->stopAllActions();
    // A bounce stopped halfway leaves the scale anywhere between 1 and 1.3; without the reset a
    // quick second tap would start from there.
    m_counter->setScale(1.0f);
    m_counter->runAction(Sequence::create({ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.0f)}));
}

}  // namespace desktop
