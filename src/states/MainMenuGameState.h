// MainMenuGameState.h -- the main menu: start a game, the multiplayer page and the versus lobby.
#pragma once

#include <raylib.h>

#include <cstdint>

#include "states/GameState.h"

class MainMenuGameState : public GameState {
public:
    void Init() override;     // pictures, and the menu music from its beginning at volume 1.0
    void Think() override;    // feed the music and run the page shown
    void Destroy() override;  // release the music and the pictures

    Texture2D bgtexture = {};     // full-window background; the menu never clears the screen
    Texture2D logotexture = {};   // title logo on the main page
    Texture2D entertexture = {};  // loaded with the others; no page draws it
    int32_t page = 0;             // 0 main, 1 multiplayer, 2 connect action, 3 create-game action, 4 lobby
    bool startgame = false;       // switch to the game at the next frame

private:
    // The lobby found no network service: it says so instead of "Waiting for player...".
    bool servicedown = false;

    void MainPage();
    void MultiplayerPage();
    void ConnectAction();
    void CreateGameAction();
    void Lobby();
};
