/*
 * Describes a sample catalogue as a list of files, each paired with a callback that produces its
 * content. One table of games drives both the JSON text and the icons, and a Sizes value carries
 * everything that differs between the row and column layouts. The images both catalogues share are
 * added once, then addLayout runs once per layout. File names are built separately in the JSON and
 * in the manifest, so a change to a name has to be made in both places.
 */
#include <cstddef>  // Raster.h uses size_t

#include "more/MoreSample.h"

#include "ui/Icons.h"
#include "ui/UiStyle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using namespace ui;

// One catalogue entry. `icon` takes the context, centre x, centre y and size; drawing functions
// that need further arguments are wrapped below to fit this signature.
struct Game {
    const char* name;
    const char* package;
    Rgb colour;
    void (*icon)(cairo_t*, double, double, double);
};

void star(cairo_t* cr, double x, double y, double s) {
    iconStar(cr, x, y, s, true);
}
void piece(cairo_t* cr, double x, double y, double s) {
    iconPiece(cr, x, y, s, colour::sun);
}
void grid(cairo_t* cr, double x, double y, double s) {
    iconPieceGrid(cr, x, y, s, 3);
}

// The position in this table numbers the icon files from 01 and also sets the iOS id, so inserting
// or reordering games renumbers the entries after them. The table has static storage, which the
// icon callbacks rely on.
const Game kGames[] = {
    {"Tile Towers", "com.quorvel.tiletowers", colour::sky, grid},
    {"Moon Garden", "com.quorvel.moongarden", colour::grape, star},
    {"Pixel Pond", "com.quorvel.pixelpond", colour::mint, iconGamepad},
    {"Rocket Rush", "com.quorvel.rocketrush", colour::orange, iconTrophy},
    {"Candy Cubes", "com.quorvel.candycubes", colour::berry, iconGift},
    {"Word Wharf", "com.quorvel.wordwharf", colour::deepSky, iconMail},
    {"Sky Sheep", "com.quorvel.skysheep", colour::grass, iconHeartStar},
    {"Color Quest", "com.quorvel.colorquest", colour::sun, iconCrown},
    {"Maze Muffin", "com.quorvel.mazemuffin", colour::ruby, iconClock},
    {"Star Chef", "com.quorvel.starchef", colour::orange, star},
    {"Ocean Ode", "com.quorvel.oceanode", colour::deepSky, iconVideo},
    {"Puzzle Post", "com.quorvel.puzzlepost", colour::grape, piece},
    {"Berry Blast", "com.quorvel.berryblast", colour::berry, iconRuby},
    {"Night Kite", "com.quorvel.nightkite", colour::night, iconShield},
};

// The sizes of one layout's own images.
struct Sizes {
    // Becomes part of the file names and of the addresses in the JSON, so it must differ between
    // layouts.
    const char* suffix;
    int plateW, plateH, iconW, iconH, badgeW, badgeH;
    double nameSize;
};
const Sizes kRow{"row", 104, 150, 96, 124, 100, 30, 13};
const Sizes kCol{"col", 180, 212, 164, 196, 160, 42, 21};

// `rows` selects the lower gradient colour and the place of the titles: centred on 360 for the row
// layout, higher up and centred on 300 for the column layout.
void background(cairo_t* cr, bool rows, uint64_t seed) {
    cairo_rectangle(cr, 0, 0, 720, 1280);
    fillVertical(cr, 0, 1280, hex(0x1b2350), rows ? hex(0x3f6fd0) : hex(0x6a4fc8));
    cairo_new_path(cr);  // the gradient keeps its path; the dots start their own
    Rng rng(seed);
    for (int i = 0; i < 70; ++i) {
        // Dots and pieces share one generator, so an extra draw here or a different number of dots
        // also moves all the pieces drawn afterwards.
        const double x = rng.range(0, 720), y = rng.range(0, 1280), r = rng.range(1.5, 4.5);
        cairo_arc(cr, x, y, r, 0, 6.2832);
        setColour(cr, colour::paper, rng.range(0.15, 0.6));
        // cairo_fill also clears the path, so the next arc starts afresh and is not joined to this
        // one.
        cairo_fill(cr);
    }
    for (int i = 0; i < 8; ++i)
        iconPiece(cr, rng.range(40, 680), rng.range(40, 1240), rng.range(30, 60),
                  mix(colour::sun, colour::paper, rng.uniform() * 0.5));
    TextStyle title;
    title.size = 64;
    title.outlineWidth = 6;
    TextStyle sub;
    sub.size = 28;
    sub.outlineWidth = 3;
    sub.fill = colour::cream;
    if (rows) {
        drawText(cr, "More Games", 360, 230, title, 560);
        drawText(cr, "from the makers of Tilvanor", 360, 305, sub, 560);
    } else {
        drawText(cr, "More Games", 300, 70, title, 480);
        drawText(cr, "from the makers of Tilvanor", 300, 130, sub, 480);
    }
}

void plate(cairo_t* cr, int w, int h) {
    roundedRect(cr, 3, 3, w - 6, h - 6, w * 0.14);
    fillVertical(cr, 3, h - 3, colour::cream, darker(colour::cream, 0.12));
    // The outline is saved and put back as the only path, so the stroke follows exactly the shape
    // just filled. The copy belongs to this function and has to be destroyed.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 4);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void icon(cairo_t* cr, const Game& g, const Sizes& s) {
    // The artwork is a square and the name takes the strip below it, so iconH must be clearly
    // larger than art + 6. In the row layout the square is 88 wide and ends at y 94, leaving 30
    // for the name, centred at 109.
    const double art = s.iconW - 8;
    const double x = 4, y = 6;
    roundedRect(cr, x, y, art, art, art * 0.22);
    fillVertical(cr, y, y + art, lighter(g.colour, 0.3), darker(g.colour, 0.15));
    roundedRect(cr, x, y, art, art, art * 0.22);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    g.icon(cr, x + art / 2, y + art / 2, art * 0.62);
    TextStyle t;
    t.size = s.nameSize;
    t.outlineWidth = 0;
    t.shadow = false;
    t.fill = colour::ink;
    t.font = fontCondensed;
    drawText(cr, g.name, s.iconW / 2.0, y + art + (s.iconH - y - art) / 2.0, t, s.iconW - 4);
}

void badge(cairo_t* cr, const Sizes& s) {
    // A corner radius of half the height turns the ends into semicircles: 13 for the 30-high row
    // badge.
    roundedRect(cr, 2, 2, s.badgeW - 4, s.badgeH - 4, (s.badgeH - 4) / 2.0);
    fillVertical(cr, 2, s.badgeH - 2, lighter(colour::grass, 0.2), darker(colour::grass, 0.15));
    roundedRect(cr, 2, 2, s.badgeW - 4, s.badgeH - 4, (s.badgeH - 4) / 2.0);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    TextStyle t;
    t.size = s.badgeH * 0.55;
    t.outlineWidth = 2;
    drawText(cr, "INSTALLED", s.badgeW / 2.0, s.badgeH / 2.0, t, s.badgeW - 12);
}

// Builds the JSON by joining strings without escaping, so names, packages and suffixes must not
// contain quotes or backslashes. The image addresses leave out the .webp ending that the manifest
// names carry: "icon_row_01" stands for icon_row_01.webp.
std::string jsonCatalogue(const Sizes& s) {
    const std::string base = "@BASE@/";
    std::string out = "{\n";
    out += "  \"DENY_APPID\": \"com.quorvel.oldgame\",\n";
    out += "  \"RATE\": 100,\n";
    out += "  \"BG_IMG_URL_ROW\": \"" + base + "bg_row\",\n";
    out += "  \"BG_IMG_URL_COL\": \"" + base + "bg_col\",\n";
    out += "  \"GOTIT_IMG_URL\": \"" + base + "badge_" + s.suffix + "\",\n";
    out += "  \"ICONBACK_IMG_URL\": \"" + base + "plate_" + s.suffix + "\",\n";
    out += "  \"MORE_IMG_URL\": \"" + base + "more\",\n";
    out += "  \"START_IMG_URL\": \"" + base + "start\",\n";
    out += "  \"X_IMG_URL\": \"" + base + "close\",\n";
    out += "  \"PACKAGE\": [\n";
    for (size_t i = 0; i < std::size(kGames); ++i) {
        char number[8];
        // Must give the same two digits as the file name in addLayout. The index counts from 0 and
        // the number from 1, so i == 3 below is icon 04.
        std::snprintf(number, sizeof number, "%02zu", i + 1);
        const Game& g = kGames[i];
        // A few entries carry country lists that every country of the demo passes.
        const char* allow = i == 3 ? "all" : "";
        const char* deny = i == 5 ? "KP|AQ" : "empty";
        out += "    {\"AOS_PACKAGE\": \"" + std::string(g.package) + "\", \"iOS_APPID\": \"" +
               std::to_string(1500000000 + i) + "\", \"AOS_ALLOW_CONTRY_CODE\": \"" + allow +
               "\", \"AOS_DENY_CONTRY_CODE\": \"" + deny + "\", \"IMG_URL\": \"" + base + "icon_" + s.suffix + "_" +
               number + "\"}" + (i + 1 < std::size(kGames) ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

void addLayout(Manifest& m, const Sizes& s) {
    const std::string suffix = s.suffix;
    // The callbacks are stored in the manifest and can run after this function has returned, so
    // they hold their own copy of `s` instead of a reference.
    m.add({"catalogue_" + suffix + ".json", 0, 0, AssetKind::Text, [s] { return bytesOf(jsonCatalogue(s)); }});
    addSprite(m, "plate_" + suffix + ".webp", s.plateW, s.plateH, [s](cairo_t* cr) { plate(cr, s.plateW, s.plateH); });
    addSprite(m, "badge_" + suffix + ".webp", s.badgeW, s.badgeH, [s](cairo_t* cr) { badge(cr, s); });
    for (size_t i = 0; i < std::size(kGames); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "icon_%s_%02zu.webp", s.suffix, i + 1);
        // A pointer into the static table stays valid for as long as the manifest needs it, so the
        // entry itself need not be copied.
        const Game* g = &kGames[i];
        addSprite(m, name, s.iconW, s.iconH, [g, s](cairo_t* cr) { icon(cr, *g, s); });
    }
}

}  // namespace

Manifest buildMoreSampleManifest() {
    Manifest m;
    // The size given here must match the 720 x 1280 that background() draws; the different seeds
    // give the two layouts different scatterings.
    addSprite(m, "bg_row.webp", 720, 1280, [](cairo_t* cr) { background(cr, true, 71); });
    addSprite(m, "bg_col.webp", 720, 1280, [](cairo_t* cr) { background(cr, false, 72); });
    addSprite(m, "more.webp", 250, 84,
              [](cairo_t* cr) { drawLabelButton(cr, 250, 84, "More", colour::sky, Face::Normal); });
    addSprite(m, "start.webp", 250, 84,
              [](cairo_t* cr) { drawLabelButton(cr, 250, 84, "Start", colour::grass, Face::Normal, iconPlay); });
    addSprite(m, "close.webp", 84, 84, [](cairo_t* cr) { iconCross(cr, 42, 42, 72, colour::berry); });
    // Each layout adds 17 files: a catalogue, a plate, a badge and 14 icons. With the five shared
    // images that makes 39.
    addLayout(m, kRow);
    addLayout(m, kCol);
    return m;
}

}  // namespace assetgen
