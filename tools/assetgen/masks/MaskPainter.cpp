#include "MaskPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// One tab in edge-local coordinates: u runs along the edge from its start (0..cell), t across
// it, from the cell line (t = 0) into the neighbour that takes the tab. Pixel centres sit at
// half-pixel t, so a tab whose knob tip is at depth - 0.25 covers exactly `depth` pixel rows.
struct TabShape {
    double u0, t0, a, b, neck, fillet, tMeet;

    TabShape(const TabStyle& style, const EdgeTab& edge, int cell) {
        const double d = edge.depth;
        a = style.knobAlong * d;
        b = style.knobDepth * d;
        t0 = d - 0.25 - b;
        neck = std::max(style.neck * d, 1.1);  // never thinner than two pixels, or the knob could come loose
        fillet = std::max(style.fillet * d, 1.0);
        u0 = cell / 2.0 + edge.along;
        tMeet = t0 - b * std::sqrt(1.0 - (neck / a) * (neck / a));
    }

    double halfWidth() const { return std::max(a, neck + fillet); }

    bool contains(double u, double t) const {
        if (t < -2.0 || t > t0 + b) return false;
        const double du = u - u0;
        const double eu = du / a, et = (t - t0) / b;
        if (eu * eu + et * et <= 1.0) return true;
        if (std::abs(du) <= neck && t <= t0) return true;  // the neck starts two pixels inside the owner
        if (t >= 0.0 && t <= fillet) {
            const double q = fillet - t;
            return std::abs(du) <= neck + fillet - std::sqrt(fillet * fillet - q * q);
        }
        return false;
    }

    // The outline from the edge start to the edge end, round the tab, in local coordinates.
    void addPath(cairo_t* cr, int cell) const {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, u0 - neck - fillet, 0);
        cairo_arc(cr, u0 - neck - fillet, fillet, fillet, -M_PI / 2, 0);
        cairo_line_to(cr, u0 - neck, tMeet);
        const double ty = (tMeet - t0) / b;
        cairo_save(cr);
        cairo_translate(cr, u0, t0);
        cairo_scale(cr, a, b);
        cairo_arc_negative(cr, 0, 0, 1, std::atan2(ty, -neck / a), std::atan2(ty, neck / a));
        cairo_restore(cr);
        cairo_line_to(cr, u0 + neck, fillet);
        cairo_arc(cr, u0 + neck + fillet, fillet, fillet, M_PI, 3 * M_PI / 2);
        cairo_line_to(cr, cell, 0);
    }
};

// Where the straight line of an edge lies relative to the cell line: pixels at or beyond
// line + offset belong to the later (right/bottom) piece.
int lineOffset(const EdgeTab& e) { return e.forward ? -e.blankShift : e.blankShift; }

}  // namespace

std::array<uint8_t, 3> pieceColour(int side, int row, int col) {
    // Red encodes the column and green the row, so no two pieces share a colour; blue alternates
    // like a chessboard so that neighbours stand apart when the mask is looked at.
    const int step = 200 / (side - 1);
    return {static_cast<uint8_t>(40 + col * step), static_cast<uint8_t>(40 + row * step),
            static_cast<uint8_t>((row + col) % 2 ? 210 : 90)};
}

Raster paintMask(const PieceLayout& layout) {
    const int side = layout.side, cell = layout.cell;
    std::vector<int> owner(static_cast<size_t>(kMaskSize) * kMaskSize);

    // The bodies: the cells, with a straight edge line moved by a pixel where the layout says.
    for (int y = 0; y < kMaskSize; ++y) {
        const int row = y / cell;
        for (int x = 0; x < kMaskSize; ++x) {
            const int col = x / cell;
            int r = row, c = col;
            if (col > 0 && x == col * cell && lineOffset(layout.verticalEdge(row, col)) == 1) c = col - 1;
            else if (col < side - 1 && x == (col + 1) * cell - 1 && lineOffset(layout.verticalEdge(row, col + 1)) == -1) c = col + 1;
            if (c == col) {
                if (row > 0 && y == row * cell && lineOffset(layout.horizontalEdge(row, col)) == 1) r = row - 1;
                else if (row < side - 1 && y == (row + 1) * cell - 1 && lineOffset(layout.horizontalEdge(row + 1, col)) == -1) r = row + 1;
            }
            owner[static_cast<size_t>(y) * kMaskSize + x] = r * side + c;
        }
    }

    // The tabs, painted over the neighbour's body.
    auto paintTab = [&](const EdgeTab& e, int piece, bool vertical, int line, int start) {
        const TabShape tab(layout.style, e, cell);
        const int dir = e.forward ? 1 : -1;
        const int u0 = static_cast<int>(std::floor(tab.u0 - tab.halfWidth())) - 1;
        const int u1 = static_cast<int>(std::ceil(tab.u0 + tab.halfWidth())) + 1;
        for (int across = line - e.depth - 3; across <= line + e.depth + 3; ++across) {
            if (across < 0 || across >= kMaskSize) continue;
            const double t = dir * (across + 0.5 - line);
            for (int au = std::max(0, u0); au <= std::min(cell - 1, u1); ++au) {
                if (!tab.contains(au + 0.5, t)) continue;
                const int x = vertical ? across : start + au;
                const int y = vertical ? start + au : across;
                owner[static_cast<size_t>(y) * kMaskSize + x] = piece;
            }
        }
    };
    for (int r = 0; r < side; ++r)
        for (int c = 1; c < side; ++c) {
            const EdgeTab& e = layout.verticalEdge(r, c);
            paintTab(e, r * side + (e.forward ? c - 1 : c), true, c * cell, r * cell);
        }
    for (int r = 1; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const EdgeTab& e = layout.horizontalEdge(r, c);
            paintTab(e, (e.forward ? r - 1 : r) * side + c, false, r * cell, c * cell);
        }

    Raster mask(kMaskSize, kMaskSize);
    for (int y = 0; y < kMaskSize; ++y)
        for (int x = 0; x < kMaskSize; ++x) {
            const int k = owner[static_cast<size_t>(y) * kMaskSize + x];
            const auto colour = pieceColour(side, k / side, k % side);
            uint8_t* p = mask.at(x, y);
            p[0] = colour[0];
            p[1] = colour[1];
            p[2] = colour[2];
            p[3] = 255;
        }
    return mask;
}

Raster paintOutline(const PieceLayout& layout) {
    const int side = layout.side, cell = layout.cell;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kMaskSize, kMaskSize);
    cairo_t* cr = cairo_create(surface);

    // All edges go into one path and are stroked once, so crossings are not painted twice.
    auto addEdge = [&](const EdgeTab& e, const cairo_matrix_t& local) {
        cairo_save(cr);
        cairo_transform(cr, &local);
        TabShape(layout.style, e, cell).addPath(cr, cell);
        cairo_restore(cr);
    };
    for (int r = 0; r < side; ++r)
        for (int c = 1; c < side; ++c) {
            const EdgeTab& e = layout.verticalEdge(r, c);
            cairo_matrix_t m;
            cairo_matrix_init(&m, 0, 1, e.forward ? 1 : -1, 0, c * cell, r * cell);
            addEdge(e, m);
        }
    for (int r = 1; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const EdgeTab& e = layout.horizontalEdge(r, c);
            cairo_matrix_t m;
            cairo_matrix_init(&m, 1, 0, 0, e.forward ? 1 : -1, c * cell, r * cell);
            addEdge(e, m);
        }
    const double width = side <= 5 ? 2.5 : 2.0;
    cairo_rectangle(cr, width / 2, width / 2, kMaskSize - width, kMaskSize - width);

    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A faint dark halo keeps the light line visible on pale boards.
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.2, 0.18);
    cairo_set_line_width(cr, width + 2.0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.58);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);

    cairo_destroy(cr);
    Raster out = rasterFromCairo(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace assetgen
