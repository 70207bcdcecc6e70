// test_browser_phone.cpp -- what lets a phone keep the browser build, judged
// from what the Chromium scripts wrote down:
//   installable  (tests/web/play.js)       Chromium finds nothing missing, and the icons load at their sizes
//   persist      (tests/web/play.js)       navigator.storage.persist asked once, after the first stored best
//   offline      (tests/web/store.js)      the service worker's copy plays with no network; an update
//                                          replaces it whole and drops the old one
//   full screen  (tests/web/play_touch.js) the button on a phone, and no button without the API
//
// Skipped without VEXMORA_WEB_RESULTS (scripts/web-play.sh sets it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app_support.h"
#include "e2e_checks.h"
#include "states/HighScore.h"
#include "web_results.h"

namespace {

using nlohmann::json;

json Results(const std::string &sub) {
    std::ifstream in(web_results::File(sub, "results.json"));
    if (!in.is_open()) return json::object();
    json j = json::parse(in, nullptr, false);
    return j.is_discarded() ? json::object() : j;
}

// The file name at the end of a URL or path.
std::string Name(const std::string &url) { return url.substr(url.find_last_of('/') + 1); }

class BrowserPhone : public testing::Test {
protected:
    void SetUp() override {
        if (web_results::Root() == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
        play = Results("");
        store = Results("store");
        touch = Results("touch");
    }
    // "" when `name` is named name.<16 hex>.ext after the first 16 hex digits
    // of its SHA-256 (the store script hashed every file of the folder).
    std::string NamedByContent(const std::string &name) const {
        static const std::regex named(R"([a-z0-9-]+\.([0-9a-f]{16})\.[a-z]+)");
        std::smatch m;
        if (!std::regex_match(name, m, named)) return name + " is not named name.<hash>.ext";
        const std::string sha = store["siteHashes"].value(name, "");
        if (sha.substr(0, 16) != m[1].str()) return name + " is not named after its content";
        return "";
    }
    json play, store, touch;
};

TEST_F(BrowserPhone, ChromiumFindsThePageInstallable) {
    ASSERT_TRUE(play.contains("installabilityErrors")) << "play.js did not get that far";
    EXPECT_EQ(play["installabilityErrors"], json::array()) << play["installabilityErrors"].dump();
    const json &manifest = play["manifest"];
    EXPECT_EQ(manifest.value("errors", json::array()), json::array()) << manifest["errors"].dump();
    EXPECT_EQ(NamedByContent(Name(manifest.value("url", ""))), "");
    const json &data = manifest["data"];
    ASSERT_TRUE(data.is_object()) << "no manifest";
    EXPECT_EQ(data.value("name", ""), "Vexmora");
    EXPECT_EQ(data.value("short_name", ""), "Vexmora");
    EXPECT_EQ(data.value("start_url", ""), "./");
    EXPECT_EQ(data.value("scope", ""), "./");
    EXPECT_EQ(data.value("display", ""), "fullscreen");
    EXPECT_EQ(data.value("orientation", ""), "landscape");
}

// Each icon of the manifest, and the apple-touch-icon, loads at the size it
// claims; both purposes come at 192 and 512 pixels.
TEST_F(BrowserPhone, TheIconsLoadAtTheirSizes) {
    ASSERT_TRUE(play.contains("icons")) << "play.js did not get that far";
    std::set<std::string> kinds;
    for (const json &icon : play["icons"]) {
        const std::string src = icon.value("src", "");
        SCOPED_TRACE(src);
        EXPECT_FALSE(icon.contains("error")) << icon.value("error", "");
        EXPECT_EQ(NamedByContent(Name(src)), "");
        const int width = icon.value("width", 0);
        EXPECT_EQ(width, icon.value("height", -1));
        const std::string purpose = icon.value("purpose", "");
        if (purpose == "apple-touch-icon") {
            EXPECT_EQ(width, 180);
        } else {
            EXPECT_EQ(icon.value("sizes", ""), std::to_string(width) + "x" + std::to_string(width));
        }
        kinds.insert(purpose + " " + std::to_string(width));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"any 192", "any 512", "maskable 192", "maskable 512",
                                            "apple-touch-icon 180"}));
}

// The game stored its first best score, and the browser was asked once to
// keep the storage, with that score in place; the next run, which stored it
// again when Escape ended it, did not ask again.
TEST_F(BrowserPhone, PersistentStorageIsAskedOnceAfterTheFirstStoredBest) {
    ASSERT_TRUE(play.contains("persistCalls")) << "play.js did not get that far";
    const json &calls = play["persistCalls"];
    ASSERT_EQ(calls.size(), 1u) << calls.dump();
    const std::string best = calls[0].value("best", "");
    EXPECT_TRUE(ParseHighScore(best, nullptr).has_value()) << "asked before a best was stored: \"" << best << "\"";
    ASSERT_TRUE(play.contains("persistCallsAfterReload"));
    EXPECT_EQ(play["persistCallsAfterReload"], json::array());
}

// The server requests of some phases of the store script.
std::vector<std::string> Requests(const json &store, const std::set<std::string> &phases, double after = 0) {
    std::vector<std::string> found;
    for (const json &r : store["requests"]) {
        if (phases.count(r.value("phase", "")) && r.value("at", 0.0) >= after) found.push_back(r.value("path", ""));
    }
    return found;
}

// The one cache, and the files it holds besides the page ("").
std::set<std::string> OnlyCache(const json &caches, std::string *name) {
    std::set<std::string> files;
    if (!caches.is_object() || caches.size() != 1) return files;
    *name = caches.begin().key();
    for (const json &f : caches.begin().value()) files.insert(f.get<std::string>());
    return files;
}

std::set<std::string> SiteFiles(const json &hashes) {
    std::set<std::string> files{""};  // the page, kept as the folder itself
    for (const auto &item : hashes.items()) {
        if (item.key() != "index.html" && item.key() != "sw.js") files.insert(item.key());
    }
    return files;
}

// After one visit the worker keeps the page and every file of the folder;
// with no network at all the page boots from that copy, a game is played to
// its end, and the best score is where it was.
TEST_F(BrowserPhone, AfterOneVisitTheGamePlaysWithNoNetwork) {
    ASSERT_TRUE(store.contains("first")) << "store.js did not get that far";
    std::string first;
    EXPECT_EQ(OnlyCache(store["first"]["caches"], &first), SiteFiles(store["siteHashes"]))
        << store["first"]["caches"].dump();
    ASSERT_TRUE(store.contains("offline")) << "the page did not boot offline";
    // Only the browser's own check for a new worker reaches the server:
    // DevTools' offline switch covers the page and its worker, not that
    // check (on a real lost network it fails, and the kept worker stays).
    std::vector<std::string> reached = Requests(store, {"offline", "offlineAgain"});
    reached.erase(std::remove(reached.begin(), reached.end(), "/sw.js"), reached.end());
    EXPECT_EQ(reached, std::vector<std::string>{}) << "the server was reached while offline";
    const std::string best500 = store["expected"].value("best500", "?");
    EXPECT_EQ(store["offline"].value("readBack", ""), best500);
    EXPECT_TRUE(web_results::AnyFrame("store", "15-offline-game-over", CheckGameOver));
    ASSERT_TRUE(store.contains("offlineAgain")) << "a second offline visit did not boot";
    EXPECT_EQ(store["offlineAgain"].value("readBack", ""), best500);
}

// Online again with a second version published: it loads whole (the store's
// own test checks its data), its worker's cache is the only one left, and
// once its page has loaded no file of the first version is asked for.
TEST_F(BrowserPhone, AnUpdateReplacesTheKeptCopyWhole) {
    ASSERT_TRUE(store.contains("update") && store["update"].contains("caches")) << "store.js did not get that far";
    std::string first, second;
    OnlyCache(store["first"]["caches"], &first);
    EXPECT_EQ(OnlyCache(store["update"]["caches"], &second), SiteFiles(store["updateHashes"]))
        << store["update"]["caches"].dump();
    EXPECT_NE(second, first) << "the first version's cache is still in use";
    std::vector<std::string> old;
    for (const std::string &path : Requests(store, {"update", "crash", "afterCrash", "damaged"},
                                            store["update"].value("loadedAt", 0.0))) {
        const std::string file = path.substr(1);
        if (store["siteHashes"].contains(file) && !store["updateHashes"].contains(file)) old.push_back(path);
    }
    EXPECT_EQ(old, std::vector<std::string>{}) << "the first version's files were asked for after the update";
}

double Aspect(const json &box) { return box.value("w", 0.0) / std::max(1.0, box.value("h", 0.0)); }

// Sideways on a phone with the Fullscreen API: the button shows, and its tap
// takes the page full screen with the picture at 4:3 inside the screen and
// the controls where they are out of it.
TEST_F(BrowserPhone, TheButtonTakesAPhoneFullScreen) {
    const json &sideways = touch.value("sideways", json::object());
    ASSERT_TRUE(sideways.value("beforeTouch", json::object())["full"].is_object()) << "no full-screen button shown";
    ASSERT_TRUE(sideways.contains("inFullscreen")) << "play_touch.js did not get that far";
    const json &in = sideways["inFullscreen"];
    const json &out = sideways["outOfFullscreen"];
    EXPECT_EQ(in.value("fullscreen", json()), json("HTML"));
    EXPECT_EQ(out.value("fullscreen", json("?")), json());
    const json canvas = in.value("canvas", json::object());
    EXPECT_NEAR(Aspect(canvas), 4.0 / 3.0, 0.01);
    EXPECT_GE(canvas.value("x", -1.0), 0.0);
    EXPECT_LE(canvas.value("x", 0.0) + canvas.value("w", 0.0), in["viewport"].value("w", 0.0) + 0.5);
    EXPECT_LE(canvas.value("y", 0.0) + canvas.value("h", 0.0), in["viewport"].value("h", 0.0) + 0.5);
    for (const char *name : {"canvas", "left", "right", "fire"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(in.value(name, json()).is_object()) << "not shown in full screen";
        ASSERT_TRUE(out.value(name, json()).is_object()) << "not shown out of full screen";
        for (const char *side : {"x", "y", "w", "h"}) {
            EXPECT_NEAR(in[name].value(side, 0.0), out[name].value(side, -99.0), 1.0) << side;
        }
    }
}

// Upright, the page had no Fullscreen API (as on an iPhone): no button, before
// or after the first touch.
TEST_F(BrowserPhone, NoButtonWithoutTheFullscreenApi) {
    const json &upright = touch.value("upright", json::object());
    ASSERT_TRUE(upright.contains("afterTouch")) << "play_touch.js did not get that far";
    EXPECT_TRUE(upright["beforeTouch"].value("full", json()).is_null());
    EXPECT_TRUE(upright["afterTouch"].value("full", json()).is_null());
}

}  // namespace
