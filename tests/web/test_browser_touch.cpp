// test_browser_touch.cpp -- the browser build played by touch alone on an
// emulated phone (tests/web/play_touch.js), judged from what the script wrote
// down: the page's layout held sideways and upright, the canvas frames with
// the screen checks the keyboard runs use, where the player stood after each
// held button, and what the page let a finger do (scroll, zoom, menu).
//
// The script's results are the "touch" folder inside VEXMORA_WEB_RESULTS
// (scripts/web-play.sh sets it); without it the test is skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app_support.h"
#include "e2e_checks.h"
#include "e2e_shots.h"
#include "web_frames.h"

namespace {

using nlohmann::json;

constexpr double kThumb = 48.0;  // CSS pixels, the least a control may measure

std::string Dir() { return std::string(std::getenv("VEXMORA_WEB_RESULTS")) + "/touch"; }

std::string BoxText(const json &b) {
    if (!b.is_object()) return "none";
    return std::to_string(b.value("x", 0.0)) + "," + std::to_string(b.value("y", 0.0)) + " " +
           std::to_string(b.value("w", 0.0)) + "x" + std::to_string(b.value("h", 0.0));
}

// The box `name` of a page reading; an empty box when the page did not show it.
json Box(const json &facts, const char *name) {
    const auto it = facts.find(name);
    return it != facts.end() && it->is_object() ? *it : json::object();
}

double Right(const json &b) { return b.value("x", 0.0) + b.value("w", 0.0); }
double Bottom(const json &b) { return b.value("y", 0.0) + b.value("h", 0.0); }

class BrowserTouch : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("VEXMORA_WEB_RESULTS") == nullptr) GTEST_SKIP() << "VEXMORA_WEB_RESULTS is not set";
        std::ifstream in(Dir() + "/results.json");
        ASSERT_TRUE(in.is_open()) << "the touch script wrote no results.json";
        results = json::parse(in, nullptr, false);
        ASSERT_FALSE(results.is_discarded()) << "results.json is not JSON";
        ASSERT_TRUE(menuPicture.Load(DataPath("sprites/bg_menu.png")));
        ASSERT_TRUE(fieldPicture.Load(DataPath("sprites/battlefield.png")));
    }
    // The page's boxes on one phone at one moment ("beforeTouch", "afterTouch", "afterKey").
    const json &Facts(const std::string &phone, const std::string &when) {
        static const json none = json::object();
        if (!results.contains(phone) || !results[phone].contains(when)) return none;
        return results[phone][when];
    }
    // Where the player stands on the one frame saved for `step`.
    std::optional<int> PlayerAt(const std::string &step) {
        Shot shot;
        if (!shot.Load(Dir() + "/" + step + "-0.png")) return std::nullopt;
        return PlayerX(shot, fieldPicture);
    }
    // The three controls: shown, a thumb's size at least, on the screen.
    void ExpectControls(const json &facts) {
        const json view = Box(facts, "viewport");
        for (const char *name : {"left", "right", "fire"}) {
            const json b = Box(facts, name);
            ASSERT_FALSE(b.empty()) << "no " << name << " control shown";
            EXPECT_GE(b.value("w", 0.0), kThumb) << name << " " << BoxText(b);
            EXPECT_GE(b.value("h", 0.0), kThumb) << name << " " << BoxText(b);
            EXPECT_GE(b.value("x", -1.0), 0.0) << name << " " << BoxText(b);
            EXPECT_LE(Right(b), view.value("w", 0.0)) << name << " " << BoxText(b);
            EXPECT_LE(Bottom(b), view.value("h", 0.0)) << name << " " << BoxText(b);
        }
    }
    json results;
    Shot menuPicture, fieldPicture;
};

TEST_F(BrowserTouch, TheScriptPlayedBothPhones) {
    for (const char *phone : {"sideways", "upright"}) {
        ASSERT_TRUE(results.contains(phone)) << phone;
        EXPECT_FALSE(results[phone].contains("failure")) << phone << ": " << results[phone].value("failure", "");
    }
}

// Keyboard and pad players never see them: not before a touch, not after a key.
TEST_F(BrowserTouch, TheControlsShowFromTheFirstTouchUntilAKeyPress) {
    for (const char *phone : {"sideways", "upright"}) {
        const json &before = Facts(phone, "beforeTouch");
        ASSERT_TRUE(before.contains("canvas")) << phone << ": no reading before a touch";
        for (const char *name : {"left", "right", "fire"}) {
            EXPECT_TRUE(Box(before, name).empty()) << phone << ": " << name << " shown before a touch";
        }
        ExpectControls(Facts(phone, "afterTouch"));
    }
    const json &afterKey = Facts("sideways", "afterKey");
    ASSERT_TRUE(afterKey.contains("canvas")) << "no reading after a key press";
    for (const char *name : {"left", "right", "fire"}) {
        EXPECT_TRUE(Box(afterKey, name).empty()) << name << " still shown after a key press";
    }
}

// Sideways the picture takes the whole height at 4:3, with no title or keys
// line, and the controls sit beside it; upright it sits on top and the
// controls under it. The page is never larger than the screen.
TEST_F(BrowserTouch, ThePictureFillsThePhoneAndTheControlsKeepClearOfIt) {
    for (const char *phone : {"sideways", "upright"}) {
        SCOPED_TRACE(phone);
        const json &facts = Facts(phone, "afterTouch");
        ASSERT_TRUE(facts.contains("canvas"));
        const json view = Box(facts, "viewport"), canvas = Box(facts, "canvas");
        EXPECT_TRUE(Box(facts, "title").empty()) << "the title line shows";
        EXPECT_TRUE(Box(facts, "keys").empty()) << "the keys line shows";
        EXPECT_NEAR(canvas.value("w", 0.0) / canvas.value("h", 1.0), 4.0 / 3.0, 0.01) << BoxText(canvas);
        EXPECT_LE(Box(facts, "page").value("w", 1e9), view.value("w", 0.0));
        EXPECT_LE(Box(facts, "page").value("h", 1e9), view.value("h", 0.0));
        if (std::string(phone) == "sideways") {
            EXPECT_GE(canvas.value("h", 0.0), view.value("h", 0.0) - 1) << BoxText(canvas);
            EXPECT_LE(Right(Box(facts, "right")), canvas.value("x", 0.0) + 1);
            EXPECT_GE(Box(facts, "fire").value("x", 0.0), Right(canvas) - 1);
        } else {
            EXPECT_GE(canvas.value("w", 0.0), view.value("w", 0.0) - 1) << BoxText(canvas);
            EXPECT_LE(canvas.value("y", 99.0), 1.0) << BoxText(canvas);
            for (const char *name : {"left", "right", "fire"}) {
                EXPECT_GE(Box(facts, name).value("y", 0.0), Bottom(canvas)) << name;
            }
        }
    }
}

// Taps are clicks: through the credits, on the menu's first button, and on
// the game-over button back to the menu.
TEST_F(BrowserTouch, TapsTakeAGameFromTheMenuToGameOverAndBack) {
    EXPECT_TRUE(AnyWebFrame(Dir(), "21-touch-game", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }));
    EXPECT_TRUE(AnyWebFrame(Dir(), "31-upright-game", [&](const Shot &s) { return CheckGameplay(s, fieldPicture); }));
    EXPECT_TRUE(AnyWebFrame(Dir(), "26-touch-game-over", CheckGameOver));
    EXPECT_TRUE(AnyWebFrame(Dir(), "27-touch-menu-back", [&](const Shot &s) { return CheckMainMenu(s, menuPicture, 0); }));
}

// A held button is a held key: the player walks while it is held, each way,
// and one thumb on fire with the other on right both fire and walk.
TEST_F(BrowserTouch, HeldButtonsMoveTheLeftAndRightAndFire) {
    struct Move {
        const char *from, *to;
        int leastGain;  // pixels to the right; negative: to the left
    };
    // The player starts at the left edge; 400 ms held at 450 pixels a second is 180 pixels.
    for (const Move &m : {Move{"21-touch-game", "22-touch-right", 200}, Move{"22-touch-right", "23-touch-left", -100},
                          Move{"24-touch-fire", "25-touch-both", 100}, Move{"31-upright-game", "32-upright-right", 100}}) {
        const std::optional<int> from = PlayerAt(m.from), to = PlayerAt(m.to);
        ASSERT_TRUE(from && to) << "no player found on " << m.from << " or " << m.to;
        if (m.leastGain > 0) EXPECT_GE(*to - *from, m.leastGain) << m.from << " -> " << m.to;
        if (m.leastGain < 0) EXPECT_LE(*to - *from, m.leastGain) << m.from << " -> " << m.to;
    }
    for (const char *step : {"24-touch-fire", "25-touch-both"}) {
        EXPECT_TRUE(AnyWebFrame(Dir(), step, [&](const Shot &s) {
            return BulletX(s, fieldPicture) ? "" : "no bullet in flight";
        }));
    }
    // Before the fire button was held, nothing on the field passes for a bullet.
    for (const char *step : {"21-touch-game", "22-touch-right", "23-touch-left", "31-upright-game"}) {
        Shot shot;
        ASSERT_TRUE(shot.Load(Dir() + "/" + step + "-0.png")) << step;
        const std::optional<int> bullet = BulletX(shot, fieldPicture);
        EXPECT_FALSE(bullet.has_value()) << step << ": a bullet at x " << bullet.value_or(-1);
    }
}

// A swipe, a double tap and a pinch beside the picture leave the page where
// it was; no long-press menu; no text selection.
TEST_F(BrowserTouch, AFingerNeitherScrollsNorZoomsNorOpensAMenu) {
    ASSERT_TRUE(results.contains("sideways") && results["sideways"].contains("afterGestures"));
    const json &after = results["sideways"]["afterGestures"];
    EXPECT_DOUBLE_EQ(after.value("scale", 0.0), 1.0);
    EXPECT_EQ(after.value("scrollX", -1.0), 0.0);
    EXPECT_EQ(after.value("scrollY", -1.0), 0.0);
    EXPECT_EQ(after.value("menuOnFire", json(true)), json(false)) << "the fire button's long press opens a menu";
    EXPECT_EQ(after.value("menuOnPicture", json(true)), json(false)) << "the picture's long press opens a menu";
    const json &facts = Facts("sideways", "afterTouch");
    EXPECT_EQ(facts.value("touchAction", ""), "none");
    EXPECT_EQ(facts.value("userSelect", ""), "none");
}

}  // namespace
