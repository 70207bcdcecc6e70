// window.h -- the size of the game's window.
//
// The window is fixed at this size, and the playfield is laid out in its
// pixels: the player's right bound, the enemies' spawn range, the losing line,
// the ending's mask and the splash's centre all follow these two numbers.
#pragma once

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
