// globals.h -- the process-wide values every part of the game shares.
// They are defined once, in globals.cpp; see there for start values.
#pragma once

#include <raylib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/Logger.h"

class GameState;
class Actor;

// Engine and shell
extern GameState *gs;  // the current screen; owns it
extern Logger logger;
extern const std::string buildinfo;  // "Vexmora build: <date> <time>", fixed for the run
extern bool fullscreenfailsafe;      // Left Alt + Enter latch: true while the chord is held after a toggle
extern std::atomic<bool> quitting;   // the run is ending; the network thread stops on it

// Run values
extern bool networking;           // the network service is up
extern std::thread *netthrd;      // the network thread, once started
extern float net_ticrate;         // network tick rate as last set (logged, not used for pacing)
extern bool freezeframe;          // the battlefield is frozen (ending sequence)
extern double gameplaytimestamp;  // GetTime() when the current game started
extern int globalscore;           // score of the game just ended
extern int topscore;              // best score known in this run

// Actor registry (see actors/Registry.h)
extern std::vector<Actor *> actors;
extern std::vector<Actor *> pending_actors;
extern std::vector<Actor *> dereg_pending_actors;

// Shared assets, loaded once by the boot screen (their files: resources/AssetPaths.h)
extern Font DefaultFont;
extern Font ocra;
extern Texture2D bullet;
extern Texture2D enemy;
extern Texture2D enemy2;
extern Sound death1;
extern Sound death2;
extern Sound speak1;
extern Sound speak2;
extern Sound sc;

// Music streams, loaded and released by the screen that plays them
extern Music menu_music;
extern Music game_music;
extern Music endt_music;
