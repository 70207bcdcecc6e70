// test_browser_storage.cpp -- the browser build's files, store and crashes,
// judged from what tests/web/store.js wrote down in <results>/store: the
// files the page fetched and how the server let them be cached, the zip, an
// update to a second version, the best score across hidden pages, storage
// that cannot be used, a crash, and a damaged best-score file.
//
// Skipped without VEXMORA_WEB_RESULTS: it belongs to the browser stage of
// ./test.sh (scripts/web-play.sh), not ctest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_shots.h"
#include "web_results.h"

namespace {

using nlohmann::json;

const std::string kSub = "store";

class BrowserStorage : public testing::Test {
protected:
    void SetUp() override {
        if (web_results::Root() == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
        std::ifstream in(web_results::File(kSub, "results.json"));
        ASSERT_TRUE(in.is_open()) << "tests/web/store.js wrote no results.json";
        results = json::parse(in, nullptr, false);
        ASSERT_FALSE(results.is_discarded()) << "results.json is not JSON";
        best500 = results["expected"].value("best500", "?");
    }
    // The page errors, failed requests and console errors of one phase.
    std::vector<std::string> Errors(const std::string &phase) const {
        std::vector<std::string> found = web_results::Console(kSub, phase + " error: ");
        std::ifstream in(web_results::File(kSub, "errors.txt"));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(phase + " ", 0) == 0) found.push_back(line);
        }
        return found;
    }
    std::string ReadBack(const std::string &phase) const {
        if (!results.contains(phase)) return "<phase not reached>";
        const json &text = results[phase]["readBack"];
        return text.is_string() ? text.get<std::string>() : "<no userdata.kdat>";
    }
    json results;
    std::string best500;
};

std::string Joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const auto &line : lines) all += "\n  " + line;
    return all;
}

TEST_F(BrowserStorage, TheScriptRanToTheEnd) {
    EXPECT_FALSE(results.contains("failure")) << results.value("failure", "");
}

// Every file but the page is named after its content and may be kept for
// good; the page itself is asked for again each time.
TEST_F(BrowserStorage, EveryFileButThePageIsNamedAfterItsContent) {
    const std::regex hashed(R"(/([a-z0-9-]+)\.([0-9a-f]{16})\.([a-z]+))");
    std::set<std::string> kinds;
    int pages = 0;
    for (const json &r : results["responses"]) {
        if (r.value("phase", "") != "first") continue;
        const std::string path = r.value("path", "");
        const std::string cache = r.value("cacheControl", "");
        if (path == "/" || path == "/index.html") {
            ++pages;
            EXPECT_EQ(cache, "no-cache") << path;
            continue;
        }
        // The service worker keeps its name: the browser asks for it again
        // at every visit to learn of a new version.
        if (path == "/sw.js") {
            EXPECT_EQ(cache, "no-cache") << path;
            continue;
        }
        std::smatch m;
        if (!std::regex_match(path, m, hashed)) {
            ADD_FAILURE() << path << " is not named name.<hash>.ext";
            continue;
        }
        const std::string file = path.substr(1);
        const std::string sha = results["siteHashes"].value(file, "");
        EXPECT_EQ(sha.substr(0, 16), m[2].str()) << path << " is not named after its content";
        EXPECT_EQ(cache, "max-age=31536000, immutable") << path;
        // The manifest and its icons are fetched by Chromium itself, when it asks.
        if (m[3].str() != "webmanifest" && m[3].str() != "png") kinds.insert(m[1].str() + "." + m[3].str());
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(kinds, (std::set<std::string>{"vexmora.js", "vexmora.wasm", "vexmora-boot.data", "vexmora-music.data"}));
}

TEST_F(BrowserStorage, TheZipHoldsTheFolderWithTheIndexAtItsTop) {
    std::set<std::string> folder, zip;
    for (const auto &item : results["siteHashes"].items()) folder.insert(item.key());
    for (const json &name : results["zipNames"]) zip.insert(name.get<std::string>());
    EXPECT_TRUE(zip.count("index.html")) << "no index.html at the top of the zip";
    EXPECT_EQ(zip, folder);
}

// One profile, served a second version: the same wasm (kept from the first
// load), a new first data part, loaded whole; the best score stays.
TEST_F(BrowserStorage, AnUpdateLoadsWholeAndKeepsTheBestScore) {
    ASSERT_TRUE(results.contains("update")) << "the update was not reached";
    EXPECT_FALSE(results.contains("updateFailure")) << results.value("updateFailure", "");
    const json &updateFile = results["update"]["updateFile"];
    EXPECT_EQ(updateFile.is_string() ? updateFile.get<std::string>() : "<none>",
              results["expected"].value("updateText", "?"))
        << "the second version's data package was not the one loaded";
    EXPECT_EQ(ReadBack("update"), best500);
    EXPECT_EQ(Joined(Errors("update")), "");
    std::set<std::string> fetched;
    for (const json &r : results["responses"]) {
        if (r.value("phase", "") == "update") fetched.insert(r.value("path", "").substr(1));
    }
    for (const auto &item : results["updateHashes"].items()) {
        const bool same = results["siteHashes"].contains(item.key());
        // The worker (sw.js) is fetched by the browser, not by the page.
        if (item.key() == "index.html" || item.key() == "sw.js" || same) continue;
        EXPECT_TRUE(fetched.count(item.key())) << item.key() << " of the second version was not fetched";
    }
}

// The best score written just before the page was hidden is there after a
// reload; the log is not kept at all.
TEST_F(BrowserStorage, HidingThePageStoresTheBestScoreAndOnlyIt) {
    EXPECT_EQ(ReadBack("hidden"), best500);
    ASSERT_TRUE(results.contains("hidden"));
    EXPECT_EQ(results["hidden"].value("newLogs", -1), 1) << "the log of an earlier run was kept";
    ASSERT_TRUE(results.contains("kept"));
    const json &paths = results["kept"]["storedPaths"];
    ASSERT_TRUE(paths.is_array()) << "the store could not be listed";
    std::vector<std::string> stored;
    for (const json &p : paths) stored.push_back(p.get<std::string>());
    EXPECT_EQ(stored, (std::vector<std::string>{"/vexmora/userdata.kdat"}));
}

// A store blocked, and one that answers only after 5 s: the boot screen
// starts within about 3 s of the store being asked, the page says once that best scores will not be kept,
// and the best of 500 is never replaced by the 3 each run tried to store.
TEST_F(BrowserStorage, StorageThatCannotBeUsedIsSaidAndNeverWritten) {
    for (const char *phase : {"blocked", "late"}) {
        SCOPED_TRACE(phase);
        ASSERT_TRUE(results.contains(phase)) << "the game did not start";
        const json &run = results[phase];
        // 3 s of waiting and a second of slack on a busy machine, and in
        // any case before the late answer comes at 5 s.
        EXPECT_LT(run["waitSeconds"].is_number() ? run["waitSeconds"].get<double>() : 99.0, 4.0);
        EXPECT_NE(run.value("note", "").find("best scores will not be kept"), std::string::npos) << run.value("note", "");
        EXPECT_EQ(ReadBack(phase), "<no userdata.kdat>") << "the run read a best score";
        EXPECT_EQ(Joined(Errors(phase)), "");
    }
    EXPECT_EQ(ReadBack("kept"), best500);
    EXPECT_EQ(results["kept"].value("note", "?"), "") << "a store that works is said not to";
}

// An exception from the canvas in the middle of a game: the page says the
// game stopped because of an error, the console says why, the store stays.
TEST_F(BrowserStorage, ACrashIsCalledACrashAndTheStoreIsKept) {
    ASSERT_TRUE(results.contains("crash")) << "the crash was not reached";
    EXPECT_EQ(results["crash"].value("message", ""),
              "Vexmora stopped because of an error. Reload the page to play again.");
    const std::vector<std::string> errors = web_results::Console(kSub, "crash error: ");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string &e) {
        return e.find("the canvas failed once") != std::string::npos;
    })) << "the reason is not in the console:" << Joined(errors);
    EXPECT_EQ(ReadBack("afterCrash"), best500);
}

// A damaged best-score file in the store: the game is played and lost as
// usual, the game-over screen shows, and its button leads to the menu.
TEST_F(BrowserStorage, ADamagedBestScoreFileIsIgnored) {
    EXPECT_EQ(ReadBack("damaged"), results["expected"].value("damaged", "?"));
    const std::vector<std::string> log = web_results::Console(kSub, "damaged log: ");
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string &l) {
        return l.rfind("High score file userdata.kdat ignored: ", 0) == 0;
    }));
    Shot menuPicture;
    ASSERT_TRUE(menuPicture.Load(DataPath("sprites/bg_menu.png")));
    EXPECT_TRUE(web_results::AnyFrame(kSub, "20-damaged-game-over", CheckGameOver));
    EXPECT_TRUE(web_results::AnyFrame(kSub, "21-damaged-menu",
                                      [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
    EXPECT_EQ(Joined(Errors("damaged")), "");
}

}  // namespace
