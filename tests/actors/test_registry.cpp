// test_registry.cpp -- the actor registry: deferred additions and removals,
// and the deletion of removed actors (exactly once each).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "actors/Actor.h"
#include "actors/Registry.h"
#include "app/globals.h"

namespace {

// Counts its deletions by label so a test can see who was freed and how often.
std::map<char, int> deletions;

class Tagged : public Actor {
public:
    explicit Tagged(char label) : label(label) {}
    ~Tagged() override { deletions[label]++; }
    std::string GetName() override { return std::string(1, label); }
    char label;
};

std::string Live() {
    std::string out;
    for (Actor *a : actors) out += a->GetName();
    return out;
}

struct Script {
    const char *ops;      // R<x> register, D<x> deregister, N/M null register/deregister, Z raw null in the
                          // removal queue, P process
    const char *live;     // `actors` afterwards, by label
    const char *deleted;  // labels deleted by the registry, each exactly once
};

// Names each case after its script, so test names stay readable and stable.
void PrintTo(const Script &s, std::ostream *os) {
    for (const char *c = s.ops; *c != '\0'; ++c) *os << (*c == ' ' ? '_' : *c);
}

class RegistryScript : public ::testing::TestWithParam<Script> {
protected:
    void SetUp() override {
        deletions.clear();
        for (char c : std::string("ABC")) made[c] = new Tagged(c);
    }
    void TearDown() override {
        std::set<Actor *> held(actors.begin(), actors.end());
        held.insert(pending_actors.begin(), pending_actors.end());
        ClearActors();
        for (auto &[label, actor] : made) {
            if (deletions[label] == 0 && held.count(actor) == 0) delete actor;
        }
    }
    void Run(const std::string &ops) {
        std::istringstream words(ops);
        for (std::string op; words >> op;) {
            switch (op[0]) {
                case 'R':
                    RegisterActor(made.at(op[1]));
                    break;
                case 'D':
                    DeregisterActor(made.at(op[1]));
                    break;
                case 'N':
                    RegisterActor(nullptr);
                    break;
                case 'M':
                    DeregisterActor(nullptr);
                    break;
                case 'Z':
                    dereg_pending_actors.push_back(nullptr);
                    break;
                case 'P':
                    ProcessActors();
                    break;
            }
        }
    }
    std::map<char, Actor *> made;
};

TEST_P(RegistryScript, LiveListAndDeletionsFollowTheQueues) {
    const Script &s = GetParam();
    Run(s.ops);
    EXPECT_EQ(Live(), s.live);
    EXPECT_TRUE(pending_actors.empty());
    EXPECT_TRUE(dereg_pending_actors.empty());
    std::string deleted;
    for (auto &[label, count] : deletions) {
        EXPECT_LE(count, 1) << "actor " << label << " deleted twice";
        if (count > 0) deleted += label;
    }
    EXPECT_EQ(deleted, s.deleted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryScript,
    ::testing::Values(Script{"P", "", ""},                   // empty queues change nothing
                      Script{"RA RB RC P", "ABC", ""},       // order of registration
                      Script{"RA RB P P", "AB", ""},         // a second process with empty queues
                      Script{"N M RA P", "A", ""},           // nulls are ignored
                      Script{"RA P Z P", "A", ""},           // a null already in the removal queue is skipped
                      Script{"RA DA P", "", "A"},            // registered and deregistered in one frame
                      Script{"RA P DA DA P", "", "A"},       // deregistered twice: removed and deleted once
                      Script{"RA P DB P", "A", ""},          // not live: no effect, not deleted
                      Script{"RA RA P", "AA", ""},           // registered twice: live twice
                      Script{"RA RA P DA P", "", "A"},       // one deregistration removes both entries
                      Script{"RA RB RC P DB P", "AC", "B"},  // the middle one goes, order kept
                      Script{"RA P RB DA P", "B", "A"}));    // additions before removals in one process

TEST(Registry, NullRequestsLeaveEveryListUnchanged) {
    RegisterActor(nullptr);
    DeregisterActor(nullptr);
    EXPECT_TRUE(actors.empty());
    EXPECT_TRUE(pending_actors.empty());
    EXPECT_TRUE(dereg_pending_actors.empty());
}

TEST(Registry, ClearDeletesLiveAndPendingActorsOnce) {
    deletions.clear();
    Actor *a = new Tagged('A');
    RegisterActor(a);
    RegisterActor(a);
    ProcessActors();
    RegisterActor(new Tagged('B'));
    DeregisterActor(a);
    ClearActors();
    EXPECT_EQ(deletions['A'], 1);
    EXPECT_EQ(deletions['B'], 1);
    EXPECT_TRUE(actors.empty() && pending_actors.empty() && dereg_pending_actors.empty());
}

TEST(Actor, BaseAccessorsReportTheResetValues) {
    deletions.clear();
    Tagged plain('X');
    EXPECT_EQ(plain.GetPosition().x, 0.0f);
    EXPECT_EQ(plain.GetPosition().y, 0.0f);
    EXPECT_EQ(plain.GetOrigin().x, 0.0f);
    EXPECT_EQ(plain.GetOrigin().y, 0.0f);
    EXPECT_EQ(plain.GetRotation(), 0.0f);
    plain.Die();
    plain.Think();
    EXPECT_EQ(plain.GetPosition().y, 0.0f);
    EXPECT_EQ(plain.GetName(), "X");
}

}  // namespace
