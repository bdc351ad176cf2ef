#pragma once
// The rules of handling a piece on the board: when a piece counts as in place, when a dropped
// or turned piece snaps home, how the rotation ring turns a piece in quarter turns, where a
// dragged piece is held and where a released one goes back into the tray. No engine types.

// A rotation counts as upright when its whole degrees (truncated) are a multiple of 360.
bool isUpright(float rotation);

// In place: exactly on its home position and upright. Exact on purpose: every move that ends
// on home sets the home position itself.
bool isInPlace(float x, float y, float rotation, float homeX, float homeY);

// A released piece snaps home when it is upright and nearer to home than `bounds` points.
bool snapsHome(float x, float y, float rotation, float homeX, float homeY, float bounds);

// The quarter turn the ring gives for a turn of `degrees` (clockwise positive): the nearest
// multiple of 90, halves rounded away from zero.
float ringQuarterTurn(float degrees);

// The ring answers to touches 88 to 160 points from its centre.
bool ringGrabs(float distance);

// Lowest height of the top bar: a dragged piece's top edge stays below it.
constexpr float kDragTopLimit = 1050;
// How far above the finger a dragged piece is held.
constexpr float kDragLift = 140;
// The y of a piece dragged with the finger at `touchY`: held above the finger, its top edge no
// higher than the top bar.
float dragPieceY(float touchY, float pieceHeight);

// A piece released with its centre at `y` goes back into the tray when y lies strictly between
// the tray's bottom edge and 70 points above its top edge.
bool dropsIntoTray(float y, float trayBottom, float trayHeight);

// Vertical finger travel after which a piece lifted from the tray has left it for good.
constexpr float kLeaveTrayTravel = 30;
bool leftTray(float touchY, float startY);
