// globals.cpp -- the one definition of every shared value.
//
// The order of the first three definitions matters: static initialisation
// composes the build line, then creates the actor lists, then opens the log.
// Exit handlers run in reverse, so the log closes after anything registered
// later (the network service) has logged its teardown.
#include "app/globals.h"

const std::string buildinfo = TextFormat("Vexmora build: %s %s", __DATE__, __TIME__);

std::vector<Actor *> actors;
std::vector<Actor *> pending_actors;
std::vector<Actor *> dereg_pending_actors;

Logger logger;

GameState *gs = nullptr;
bool fullscreenfailsafe = false;
std::atomic<bool> quitting{false};

bool networking = false;
std::thread *netthrd = nullptr;
float net_ticrate = 60.0f;
bool freezeframe = false;
double gameplaytimestamp = 0.0;
int globalscore = 0;
int topscore = 0;

Font DefaultFont = {};
Font ocra = {};
Texture2D bullet = {};
Texture2D enemy = {};
Texture2D enemy2 = {};
Sound death1 = {};
Sound death2 = {};
Sound speak1 = {};
Sound speak2 = {};
Sound sc = {};

Music menu_music = {};
Music game_music = {};
Music endt_music = {};
