// test_switch.cpp -- the screen switch: order of Destroy/delete/Init, and the
// shell frame that hosts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/shell.h"
#include "states/GameState.h"

namespace {

std::vector<std::string> events;

// A screen that records what happens to it, and what `gs` was at that moment.
class RecordingState : public GameState {
public:
    explicit RecordingState(std::string n, GameState *next = nullptr) : name(std::move(n)), nextState(next) {}
    ~RecordingState() override { events.push_back(name + ".delete"); }
    void Init() override { events.push_back(name + ".Init gs=" + Who()); }
    void Think() override {
        events.push_back(name + ".Think");
        if (nextState != nullptr) {
            GameState *next = nextState;
            nextState = nullptr;
            SwitchGameState(next);  // `this` is gone after this call
        }
    }
    void Destroy() override { events.push_back(name + ".Destroy gs=" + Who()); }

private:
    std::string Who() const { return gs == this ? "self" : "other"; }
    std::string name;
    GameState *nextState;
};

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        gs = nullptr;
    }
    void TearDown() override {
        if (gs != nullptr) SwitchGameState(nullptr);
    }
};

TEST_F(SwitchTest, OldScreenIsDestroyedAndDeletedBeforeTheNewOneStarts) {
    SwitchGameState(new RecordingState("a"));
    SwitchGameState(new RecordingState("b"));
    std::vector<std::string> expected = {"a.Init gs=self", "a.Destroy gs=self", "a.delete", "b.Init gs=self"};
    EXPECT_EQ(events, expected);
}

TEST_F(SwitchTest, SwitchToNothingLeavesNoScreen) {
    SwitchGameState(new RecordingState("a"));
    SwitchGameState(nullptr);
    EXPECT_EQ(gs, nullptr);
    std::vector<std::string> expected = {"a.Init gs=self", "a.Destroy gs=self", "a.delete"};
    EXPECT_EQ(events, expected);
}

TEST_F(SwitchTest, BaseScreenOnlyMarksItselfInitialized) {
    GameState plain;
    EXPECT_FALSE(plain.initialized);
    plain.Think();
    plain.Destroy();
    EXPECT_FALSE(plain.initialized);
    plain.Init();
    EXPECT_TRUE(plain.initialized);
}

TEST_F(SwitchTest, EachSwitchRunsOneDestroyAndOneInit) {
    // menu -> game -> over -> menu -> game -> over -> menu: six screens made after the first.
    SwitchGameState(new RecordingState("s0"));
    for (int i = 1; i <= 6; ++i) SwitchGameState(new RecordingState("s" + std::to_string(i)));
    int inits = 0, destroys = 0, deletes = 0;
    for (const std::string &e : events) {
        inits += e.find(".Init") != std::string::npos;
        destroys += e.find(".Destroy") != std::string::npos;
        deletes += e.find(".delete") != std::string::npos;
    }
    EXPECT_EQ(inits, 7);
    EXPECT_EQ(destroys, 6);
    EXPECT_EQ(deletes, 6);
    EXPECT_EQ(events.back(), "s6.Init gs=self");
}

TEST_F(SwitchTest, NewScreenThinksFromTheNextFrameOn) {
    // Frames run through the shell's own frame function; without a window the
    // drawing calls do nothing, which is all this test needs.
    gs = new RecordingState("old", new RecordingState("new"));
    RunShellFrame();
    std::vector<std::string> frame1 = {"old.Think", "old.Destroy gs=self", "old.delete", "new.Init gs=self"};
    EXPECT_EQ(events, frame1);
    RunShellFrame();
    EXPECT_EQ(events.back(), "new.Think");
    EXPECT_EQ(events.size(), frame1.size() + 1);
}

}  // namespace
