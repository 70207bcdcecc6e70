// e2e_checks.h -- what each screen of the game looks like, as pixel checks on
// an 800 x 600 screenshot. Each check returns "" when the shot looks right,
// otherwise what is wrong with it (so ShotFeed::WaitFor can wait for it).
//
// Places are fixed by the screens' layouts; colours are exact where the game
// draws opaque flat colour (button fills, text cores, the mask) and compared
// with the game's own pictures where it draws those.
#pragma once

#include <optional>
#include <string>

#include "e2e_shots.h"

// Button fills, idle and under the mouse.
constexpr Rgb kButtonIdle{76, 63, 47};
constexpr Rgb kButtonHover{127, 106, 79};

// Middle rows of the centred buttons (top y + 27: a 50-pixel label plus 2 + 2).
constexpr int kPlayRow = 267;          // main menu, first button
constexpr int kMultiplayerRow = 327;   // main menu, second button
constexpr int kCreateRow = 307;        // multiplayer page, first button
constexpr int kConnectRow = 367;       // multiplayer page, second button
constexpr int kBottomButtonRow = 497;  // lobby and game over

std::string CheckFirstFrame(const Shot &shot);  // green "Loading..." top-left, all else black
std::string CheckBootScreen(const Shot &shot);  // green lines top-left, red version line at the bottom
std::string CheckSplash(const Shot &shot);      // red-tinted credit picture, grey hint line
// Main page over `background` (the menu picture); `hovered` is the middle row
// of the button under the mouse, or 0 for none.
std::string CheckMainMenu(const Shot &shot, const Shot &background, int hovered);
std::string CheckMultiplayerPage(const Shot &shot, const Shot &background);  // dimmed, help line, 2 buttons
std::string CheckLobby(const Shot &shot, const Shot &background);  // dimmed, "Waiting for player...", button
std::string CheckLobbyUnavailable(const Shot &shot, const Shot &background);  // dimmed, red "Network unavailable"
std::string CheckGameplay(const Shot &shot, const Shot &battlefield);  // field picture and both text lines
// The ending: opaque black with a clear disc around the crossing point on the
// bottom edge, its radius (as measured from the top of the disc) in range.
std::string CheckEndingMask(const Shot &shot, int minRadius, int maxRadius);
std::string CheckGameOver(const Shot &shot);  // black, three text lines, the button

// Where the actors are on a gameplay shot, found where it differs from the
// field picture: the x of the player's middle, and the x of the middle of the
// lowest enemy clear of the player (bullets are too narrow to count).
std::optional<int> PlayerX(const Shot &shot, const Shot &battlefield);
std::optional<int> LowestEnemyX(const Shot &shot, const Shot &battlefield);
// The x of the middle of a bullet in flight, the first found from the top.
std::optional<int> BulletX(const Shot &shot, const Shot &battlefield);
