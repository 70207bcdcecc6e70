// test_deb.cpp -- the .deb a Linux player installs. ctest builds it once as
// the README says, with the deb preset (the package_build_deb fixture); each
// test unpacks it with dpkg-deb -x into a scratch root, never onto the
// machine. Debian's own checker, lintian, must find nothing to object to.
// A plain `cmake --install` into a prefix keeps the command in bin/.
//
// The launcher is started the way a desktop menu starts it: from a folder
// that has nothing to do with the game, with HOME a fresh folder. The game
// must then read the installed data and keep its log and best score in the
// player's folder ($XDG_DATA_HOME/vexmora, else ~/.local/share/vexmora), and
// nothing may be written next to the install or where it was started.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_player.h"
#include "e2e_shots.h"
#include "e2e_steps.h"
#include "screens_echo_server.h"

namespace fs = std::filesystem;

namespace {

const char *const kGameFiles[] = {"vexmora_log.txt", "userdata.kdat"};

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string DebFile() {
    const std::string arch = Trimmed(CommandOutput("dpkg --print-architecture"));
    return SourcePath("build/deb/vexmora_" VEXMORA_VERSION "_") + arch + ".deb";
}

std::string Field(const std::string &name) {
    return Trimmed(CommandOutput("dpkg-deb -f '" + DebFile() + "' " + name));
}

// A scratch folder (the working directory of the test) holding the unpacked
// package under root/, a HOME of its own and an unrelated starting folder.
class UnpackedDeb : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(DebFile())) << DebFile() << " was not built";
        ASSERT_EQ(RunCommand("dpkg-deb -x '" + DebFile() + "' '" + root + "'"), 0);
        fs::create_directories(home);
        fs::create_directories(elsewhere);
    }

    std::string Installed(const std::string &relative) const { return root + "/usr/" + relative; }

    // The launcher's game, started in `elsewhere` with `env` added.
    GameProcess StartLauncher(std::vector<std::string> env) const {
        env.push_back("HOME=" + home);
        return GameProcess(elsewhere, env, {Installed("games/vexmora")});
    }

    // "" when neither the install nor the starting folder holds a file the
    // game writes, else the first such file.
    std::string StrayGameFile() const {
        for (const std::string &top : {root, elsewhere}) {
            for (const auto &entry : fs::recursive_directory_iterator(top)) {
                for (const char *name : kGameFiles) {
                    if (entry.path().filename() == name) return entry.path().string();
                }
            }
        }
        return "";
    }

    ScratchDir dir;
    const std::string root = dir.path() + "/root";
    const std::string home = dir.path() + "/home";
    const std::string elsewhere = dir.path() + "/elsewhere";
    const std::string userDir = home + "/.local/share/vexmora";
};

bool SameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

TEST(Deb, ControlFieldsNameTheGameAndItsLibraries) {
    ASSERT_TRUE(fs::exists(DebFile())) << DebFile() << " was not built";
    EXPECT_EQ(Field("Package"), "vexmora");
    EXPECT_EQ(Field("Version"), VEXMORA_VERSION);
    EXPECT_EQ(Field("Section"), "games");
    EXPECT_NE(Field("Maintainer"), "");
    // dpkg-shlibdeps turns the libraries the game links into these packages.
    const std::string depends = ", " + Field("Depends") + ",";
    for (const char *package : {"libsdl2-2.0-0", "libenet7", "libxmp4", "libcurl4", "libstdc++6", "libc6"}) {
        const std::string name = std::string(", ") + package;
        const size_t at = depends.find(name);
        const bool found = at != std::string::npos &&
                           std::string(" ,(").find(depends[at + name.size()]) != std::string::npos;
        EXPECT_TRUE(found) << package << " missing from Depends: " << depends;
    }
    // stb is compiled into the game from its headers, never linked.
    EXPECT_EQ(depends.find("libstb"), std::string::npos) << depends;
}

// lintian's verdict, one finding a line: "E:" errors, "W:" warnings, "I:"
// and "P:" remarks, "O:" the tags the package overrides (with the reason in
// packaging/linux/vexmora.lintian-overrides).
TEST(Deb, LintianFindsNoErrorNorWarningBeyondItsOneOverride) {
    ASSERT_TRUE(fs::exists(DebFile())) << DebFile() << " was not built";
    const std::string report =
        CommandOutput("lintian --show-overrides --tag-display-limit 0 '" + DebFile() + "' 2>&1; echo status $?");
    std::vector<std::string> objections, overridden;
    size_t from = 0;
    for (size_t end; (end = report.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = report.substr(from, end - from);
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) objections.push_back(line);
        if (line.rfind("O: ", 0) == 0) overridden.push_back(line);
    }
    EXPECT_NE(report.find("status 0"), std::string::npos) << report;
    EXPECT_TRUE(objections.empty()) << report;
    ASSERT_EQ(overridden.size(), 1u) << report;
    EXPECT_NE(overridden[0].find("truetype-font-wrong-filename"), std::string::npos) << overridden[0];
}

TEST_F(UnpackedDeb, HoldsTheGameItsDataMenuEntryIconsAndLicences) {
    EXPECT_EQ(access(Installed("games/vexmora").c_str(), X_OK), 0) << "no launcher in /usr/games";
    EXPECT_FALSE(fs::exists(Installed("bin"))) << "the package also has /usr/bin";
    EXPECT_EQ(access(Installed("lib/vexmora/vexmora").c_str(), X_OK), 0) << "no game";
    EXPECT_EQ(RunCommand("diff -r '" + SourcePath("data") + "' '" + Installed("share/vexmora/data") + "' >&2"), 0)
        << "the installed data differ from data/";

    const std::string desktop = Installed("share/applications/vexmora.desktop");
    EXPECT_EQ(RunCommand("desktop-file-validate '" + desktop + "' >&2"), 0);
    const std::vector<std::string> entry = ReadLines(desktop);
    for (const char *line : {"Exec=vexmora", "Icon=vexmora", "Type=Application"}) {
        EXPECT_NE(std::find(entry.begin(), entry.end(), line), entry.end()) << line;
    }
    for (int size : {48, 128, 256}) {
        const std::string side = std::to_string(size);
        Shot icon;
        ASSERT_TRUE(icon.Load(Installed("share/icons/hicolor/" + side + "x" + side + "/apps/vexmora.png")))
            << side;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    for (const char *licence : {"LICENSE-DejaVu.txt", "LICENSE-OCR-A.txt"}) {
        EXPECT_EQ(ReadFile(Installed(std::string("share/doc/vexmora/") + licence)),
                  ReadFile(DataPath("fonts/") + licence))
            << licence;
    }
    // The manual page as man shows it: its name line, from the packaged file.
    const std::string page = CommandOutput("MANWIDTH=80 man -l '" + Installed("share/man/man6/vexmora.6.gz") + "' 2>&1");
    EXPECT_NE(page.find("vexmora - small arcade shooter"), std::string::npos) << page;
}

// `cmake --install` of the build tree into a prefix of one's own, as the
// README offers without a package: the command stays in bin/, and starts the
// installed game (no video driver: it ends at once, its log in the player's folder).
TEST(PlainInstall, KeepsTheCommandInBinAndStartsTheGame) {
    ScratchDir dir;
    const std::string prefix = dir.path() + "/prefix", home = dir.path() + "/home";
    ASSERT_EQ(RunCommand("cmake --install '" + BuildTree() + "' --prefix '" + prefix + "' >/dev/null"), 0);
    EXPECT_FALSE(fs::exists(prefix + "/games"));
    ASSERT_EQ(access((prefix + "/bin/vexmora").c_str(), X_OK), 0) << "no bin/vexmora";
    fs::create_directories(home);
    GameProcess game(dir.path(), {"HOME=" + home, "XDG_DATA_HOME=", "SDL_VIDEODRIVER=no-such-driver",
                                  "SDL_AUDIODRIVER=dummy", "VEXMORA_ECHO_HOST=127.0.0.1:9"},
                     {prefix + "/bin/vexmora"});
    int status = -1;
    ASSERT_TRUE(game.WaitExit(30, &status)) << "the game did not end by itself";
    EXPECT_EQ(status, 2) << game.Stdout();
    const std::vector<std::string> log = ReadLines(home + "/.local/share/vexmora/vexmora_log.txt");
    ASSERT_FALSE(log.empty()) << "no log in the player's folder";
    EXPECT_EQ(log.back(), kEndLog.text);
}

// Where the launcher puts the player's folder. A run without a video driver
// ends at once (no window: the opening lines, then the closing banner),
// which is all it takes to see where the log went.
struct FolderCase {
    const char *name;
    std::string xdgDataHome;  // "<dir>" stands for the scratch folder
    std::string expected;     // the player's folder, under the scratch folder
    bool staleLink;           // data already links to an install that is gone
};

const FolderCase kFolderCases[] = {
    {"EmptyXdgMeansTheDefault", "", "home/.local/share/vexmora", false},
    {"RelativeXdgIsIgnored", "relative/share", "home/.local/share/vexmora", false},
    {"AbsoluteXdgIsUsed", "<dir>/xdg", "xdg/vexmora", false},
    {"LinkToAnOldInstallIsRenewed", "", "home/.local/share/vexmora", true},
};

void PrintTo(const FolderCase &c, std::ostream *out) { *out << c.name; }

class PlayersFolder : public UnpackedDeb, public testing::WithParamInterface<FolderCase> {};

TEST_P(PlayersFolder, HoldsTheLogAndLinksTheInstalledData) {
    const FolderCase &c = GetParam();
    std::string xdg = c.xdgDataHome;
    if (xdg.rfind("<dir>", 0) == 0) xdg.replace(0, 5, dir.path());
    const std::string folder = dir.path() + "/" + c.expected;
    if (c.staleLink) {
        fs::create_directories(folder);
        fs::create_symlink("/nonexistent/old-install/data", folder + "/data");
    }

    GameProcess game = StartLauncher({"XDG_DATA_HOME=" + xdg, "SDL_VIDEODRIVER=no-such-driver",
                                      "SDL_AUDIODRIVER=dummy", "VEXMORA_ECHO_HOST=127.0.0.1:9"});
    int status = -1;
    ASSERT_TRUE(game.WaitExit(30, &status)) << "the game did not end by itself";
    EXPECT_EQ(status, 2) << game.Stdout();  // no window without a video driver: status 2

    const std::vector<std::string> log = ReadLines(folder + "/vexmora_log.txt");
    ASSERT_FALSE(log.empty()) << "no log in " << folder;
    EXPECT_EQ(log.front(), kNewLog.text);
    EXPECT_EQ(log.back(), kEndLog.text);
    EXPECT_TRUE(fs::is_symlink(folder + "/data"));
    EXPECT_TRUE(SameFile(folder + "/data", Installed("share/vexmora/data")));
    EXPECT_EQ(StrayGameFile(), "");
}

INSTANTIATE_TEST_SUITE_P(Deb, PlayersFolder, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase> &info) { return info.param.name; });

// A player's first start: the menu, a game lost, the best score kept, Escape.
TEST_F(UnpackedDeb, FirstStartPlaysAndKeepsItsFilesInThePlayersFolder) {
#ifndef VEXMORA_TEST_HOOKS
    GTEST_SKIP() << "the screenshots come from our raylib layer";
#endif
    const Budget budget(110);  // ends well inside ctest's own time-out
    ScreensEchoServer echo;    // the address lookup stays on loopback
    const std::string shots = dir.path() + "/shots";
    fs::create_directories(shots);
    const ShotFeed feed(shots);
    Shot menuPicture, fieldPicture;
    ASSERT_TRUE(menuPicture.Load(Installed("share/vexmora/data/sprites/bg_menu.png")));
    ASSERT_TRUE(fieldPicture.Load(Installed("share/vexmora/data/sprites/battlefield.png")));

    std::vector<std::string> env = GameEnv(shots);
    env.push_back("XDG_DATA_HOME=");
    GameProcess game = StartLauncher(env);
    const std::string window = WaitForWindow("Vexmora!", budget.Left(20));
    ASSERT_NE(window, "") << "no window appeared";
    const XPlayer player(window);

    ASSERT_TRUE(WaitForLogLine(userDir, "Initialized AlsoStartGameState!", 1, budget.Left(30)))
        << "no credits in " << userDir << "/vexmora_log.txt";
    ASSERT_TRUE(SkipCredits(player, userDir, budget.Left(10)));
    ASSERT_TRUE(SeeIdleMenu(feed, player, menuPicture, budget.Left(10), "deb-menu"));
    EXPECT_TRUE(fs::is_symlink(userDir + "/data"));
    EXPECT_TRUE(SameFile(userDir + "/data", Installed("share/vexmora/data")));

    // A game played to score: the first best score is written only when it
    // is above 0. Aim for a while, then stand still until one gets through.
    EXPECT_FALSE(fs::exists(userDir + "/userdata.kdat"));
    player.Tap("Return");
    ASSERT_TRUE(SeeShot(
        feed, [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }, budget.Left(10), "deb-game"));
    HuntEnemies(player, feed, fieldPicture, budget.Left(8));
    ASSERT_TRUE(SeeShot(feed, CheckGameOver, budget.Left(60), "deb-game-over"));
    const std::string best = ReadFile(userDir + "/userdata.kdat");
    int score = 0;
    EXPECT_EQ(std::sscanf(best.c_str(), "{\"hiscore\":%d,\"name\":\"Unnamed\"}", &score), 1) << best;
    EXPECT_GT(score, 0) << "no best score in " << userDir << ": " << best;
    EXPECT_EQ(best, "{\"hiscore\":" + std::to_string(score) + ",\"name\":\"Unnamed\"}");

    player.Tap("Escape");
    int status = -1;
    ASSERT_TRUE(game.WaitExit(budget.Left(10), &status)) << "Escape did not end the run";
    EXPECT_EQ(status, 0);
    const std::vector<std::string> log = ReadLines(userDir + "/vexmora_log.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), kNewLog.text);
    EXPECT_NE(std::find(log.begin(), log.end(), "Entering Main Menu!"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), kEndLog.text), log.end());
    EXPECT_EQ(StrayGameFile(), "");
}

}  // namespace
