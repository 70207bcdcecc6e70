// MainMenuGameState.cpp -- the main menu.
//
// Pages 0 (main), 1 (multiplayer) and 4 (lobby) stay until left; 2 and 3 are
// one-frame actions that draw nothing. Enter (or a pad's bottom face button)
// starts the game unless Left Alt is held, since Left Alt + Enter is the
// shell's fullscreen chord; the pad obeys the same rule, as a second key
// would. Starting is deferred by one frame so that the click frame still
// finishes drawing.
#include "states/MainMenuGameState.h"

#include "app/Controls.h"
#include "app/globals.h"
#include "gui/GUI.h"
#include "net/Networking.h"
#include "resources/AssetPaths.h"
#include "states/GameplayGameState.h"

namespace {

constexpr Color kDimmed = {100, 100, 100, 255};
constexpr Color kWarning = {230, 41, 55, 255};  // red: the lobby cannot work
constexpr float kButtonSize = 50.0f;
constexpr float kQuietVolume = 0.3f;
constexpr float kFullVolume = 1.0f;

enum Page : int32_t { kMain = 0, kMultiplayer = 1, kConnect = 2, kCreateGame = 3, kLobby = 4 };

}  // namespace

void MainMenuGameState::Init() {
    logger.Log("Entering Main Menu!");
    bgtexture = LoadTexture(AssetPaths::kMenuBackground);
    entertexture = LoadTexture(AssetPaths::kMenuEnter);
    logotexture = LoadTexture(AssetPaths::kMenuLogo);
    menu_music = LoadMusicStream(AssetPaths::kMenuMusic);
    menu_music.looping = true;
    PlayMusicStream(menu_music);
}

void MainMenuGameState::Think() {
    UpdateMusicStream(menu_music);
    if (startgame) {
        SwitchGameState(new GameplayGameState());  // this screen is gone after the call
        return;
    }
    switch (page) {
        case kMain:
            MainPage();
            break;
        case kMultiplayer:
            MultiplayerPage();
            break;
        case kConnect:
            ConnectAction();
            break;
        case kCreateGame:
            CreateGameAction();
            break;
        case kLobby:
            Lobby();
            break;
        default:
            break;
    }
}

void MainMenuGameState::Destroy() {
    UnloadMusicStream(menu_music);
    UnloadTexture(bgtexture);
    UnloadTexture(entertexture);
    UnloadTexture(logotexture);
}

void MainMenuGameState::MainPage() {
    DrawTexture(bgtexture, 0, 0, WHITE);
    DrawTexture(logotexture, 300, 50, WHITE);
    // With Enter (or a pad's bottom face button) down the start button is
    // neither drawn nor tested this frame.
    bool start = Controls::StartPressed() || GUI::ButtonCenter(240, kButtonSize, "МОЧИТЬ НЕМЦЕВ");
    if (start && !IsKeyDown(KEY_LEFT_ALT)) {
        StopMusicStream(menu_music);
        startgame = true;
        return;
    }
    if (GUI::ButtonCenter(300, kButtonSize, "Мультиплеер")) {
        page = kMultiplayer;
        SetMusicVolume(menu_music, kQuietVolume);
    }
}

void MainMenuGameState::MultiplayerPage() {
    if (IsKeyPressed(KEY_M)) {  // the buttons below still run this frame; a click on one wins
        page = kMain;
        SetMusicVolume(menu_music, kFullVolume);
    }
    DrawTexture(bgtexture, 0, 0, kDimmed);
    DrawText("Press [M] to go back", 10, 10, 20, WHITE);
    GUI::WavyLabelCenter(100, "Мультиплеер");
    if (GUI::ButtonCenter(280, kButtonSize, "Создать Игру")) page = kCreateGame;
    if (GUI::ButtonCenter(340, kButtonSize, "Подключение")) page = kConnect;
}

void MainMenuGameState::ConnectAction() {
    logger.Log("Unimplemented multiplayer menu action");
    SetMusicVolume(menu_music, kFullVolume);
    page = kMain;
}

void MainMenuGameState::CreateGameAction() {
    // A service that did not come up at boot gets another try on every visit
    // (its start-up lines in the log say what failed). But only the boot
    // starts the network thread, and a host that no thread services would
    // hold port 1945 and never let a player in: without the service the lobby
    // opens no host and says so, rather than wait for nobody.
    if (!networking) Networking::getInstance().Init();
    servicedown = !networking;
    if (servicedown) {
        logger.Log("Cannot host a versus game: the network service did not start.");
    } else {
        Networking::getInstance().Host();
    }
    page = kLobby;
}

void MainMenuGameState::Lobby() {
    DrawTexture(bgtexture, 0, 0, kDimmed);
    DrawText("Press [M] to return to the main menu", 10, 10, 20, WHITE);
    GUI::WavyLabelCenter(100, "Лобби");
    DrawText("Gamemode: Versus", 250, 280, 20, WHITE);
    if (servicedown) {
        DrawText("Network unavailable: see the log", 250, 300, 20, kWarning);
    } else if (Networking::getInstance().GetAuthority()) {
        DrawText("Waiting for player...", 250, 300, 20, WHITE);
    }
    if (IsKeyPressed(KEY_M) || GUI::ButtonCenter(470, kButtonSize, "Вернуться в меню")) {
        page = kMain;
        Networking::getInstance().DestroyHost();
        SetMusicVolume(menu_music, kFullVolume);
    }
}
