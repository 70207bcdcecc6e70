// e2e_checks.cpp -- pixel checks of the game's screens on screenshots.
#include "e2e_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

struct Box {
    int x0, y0, x1, y1;  // x1, y1 excluded
};

struct Point {
    int x, y;
};

std::string Str(Box b) {
    return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + ")";
}

int Count(const Shot &s, Box b, const std::function<bool(Rgb)> &match) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += match(s.At(x, y)) ? 1 : 0;
    return n;
}

int CountColour(const Shot &s, Box b, Rgb c) {
    return Count(s, b, [c](Rgb p) { return p == c; });
}

// "" when at least `least` pixels of the box are exactly `c`.
std::string NeedColour(const Shot &s, Box b, Rgb c, int least, const std::string &what) {
    const int n = CountColour(s, b, c);
    if (n >= least) return "";
    return what + ": " + std::to_string(n) + " pixels of " + ToString(c) + " in " + Str(b) + ", want " +
           std::to_string(least) + "+";
}

std::string SizeProblem(const Shot &s) {
    if (s.width == 800 && s.height == 600) return "";
    return "size " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// A centred button's fill on its middle row: a long run of `fill` whose ends
// sit symmetrically about x = 404 (the window's middle plus half the margin
// difference of the label).
std::string ButtonProblem(const Shot &s, int row, Rgb fill) {
    int first = -1, last = -1, n = 0;
    for (int x = 0; x < s.width; ++x) {
        if (s.At(x, row) != fill) continue;
        if (first < 0) first = x;
        last = x;
        ++n;
    }
    const std::string where = "button on row " + std::to_string(row) + " in " + ToString(fill);
    if (n < 40) return where + ": only " + std::to_string(n) + " pixels";
    const double middle = (first + last) / 2.0;
    if (std::abs(middle - 404) > 2) return where + ": centred on x " + std::to_string(middle);
    return "";
}

std::string AnyButtonProblem(const Shot &s, int row) {
    if (ButtonProblem(s, row, kButtonIdle).empty()) return "";
    return ButtonProblem(s, row, kButtonHover);
}

// The picture drawn at (0, 0) with `tint`, seen at a few places no widget covers.
std::string BackgroundProblem(const Shot &s, const Shot &picture, int tint,
                              const std::vector<Point> &places) {
    auto off = [tint](int shown, int texel) { return std::abs(shown - texel * tint / 255) > 1; };
    for (Point p : places) {
        const Rgb shown = s.At(p.x, p.y), texel = picture.At(p.x, p.y);
        if (off(shown.r, texel.r) || off(shown.g, texel.g) || off(shown.b, texel.b)) {
            return "background at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is " +
                   ToString(shown) + ", picture " + ToString(texel) + " tinted " + std::to_string(tint);
        }
    }
    return "";
}

// Corners and edges of the menu pages, clear of logo, titles, lines and buttons.
const std::vector<Point> kMenuPlaces = {{20, 580}, {780, 580}, {20, 150}, {780, 150}, {60, 420}, {740, 420}};

std::string First(std::initializer_list<std::string> problems) {
    for (const std::string &p : problems)
        if (!p.empty()) return p;
    return "";
}

bool Lit(Rgb p) { return p != kBlack; }

}  // namespace

std::string CheckFirstFrame(const Shot &s) {
    const Box text{0, 0, 120, 22};
    const int lit = Count(s, {0, 0, 800, 600}, Lit) - Count(s, text, Lit);
    return First({SizeProblem(s), NeedColour(s, text, {0, 255, 0}, 40, "\"Loading...\""),
                  lit == 0 ? "" : std::to_string(lit) + " lit pixels outside the top-left line"});
}

std::string CheckBootScreen(const Shot &s) {
    const int green = Count(s, {0, 0, 400, 60}, [](Rgb p) { return p.r == 0 && p.b == 0 && p.g > 0; });
    return First(
        {SizeProblem(s), NeedColour(s, {0, 578, 400, 600}, {230, 41, 55}, 30, "version line"),
         green >= 50 ? "" : "only " + std::to_string(green) + " green pixels in the three top lines"});
}

// The credit picture is tinted (190, 33, 55): no pixel of it can be greener
// than 33 or bluer than 55. It stands on y = 300; the hint line is at y 400.
std::string CheckSplash(const Shot &s) {
    const Box picture{0, 0, 800, 300};
    const int lit = Count(s, picture, Lit);
    const int untinted = Count(s, picture, [](Rgb p) { return p.g > 33 || p.b > 55; });
    const int red = Count(s, picture, [](Rgb p) { return p.r >= 100; });
    return First(
        {SizeProblem(s), lit >= 500 ? "" : "picture: only " + std::to_string(lit) + " lit pixels",
         untinted == 0 ? "" : "picture: " + std::to_string(untinted) + " pixels not under the red tint",
         red >= 100 ? "" : "picture: only " + std::to_string(red) + " red pixels",
         Count(s, {0, 300, 800, 395}, Lit) == 0 ? "" : "lit pixels between picture and hint",
         NeedColour(s, {250, 400, 700, 440}, {100, 100, 100}, 50, "hint line")});
}

std::string CheckMainMenu(const Shot &s, const Shot &background, int hovered) {
    return First(
        {SizeProblem(s), BackgroundProblem(s, background, 255, kMenuPlaces),
         ButtonProblem(s, kPlayRow, hovered == kPlayRow ? kButtonHover : kButtonIdle),
         ButtonProblem(s, kMultiplayerRow, hovered == kMultiplayerRow ? kButtonHover : kButtonIdle)});
}

std::string CheckMultiplayerPage(const Shot &s, const Shot &background) {
    return First({SizeProblem(s), BackgroundProblem(s, background, 100, kMenuPlaces),
                  NeedColour(s, {10, 10, 300, 30}, kWhite, 40, "\"Press [M] to go back\""),
                  AnyButtonProblem(s, kCreateRow), AnyButtonProblem(s, kConnectRow)});
}

std::string CheckLobby(const Shot &s, const Shot &background) {
    return First({SizeProblem(s), BackgroundProblem(s, background, 100, kMenuPlaces),
                  NeedColour(s, {10, 10, 450, 30}, kWhite, 60, "\"Press [M] to return to the main menu\""),
                  NeedColour(s, {250, 280, 480, 300}, kWhite, 30, "\"Gamemode: Versus\""),
                  NeedColour(s, {250, 300, 480, 320}, kWhite, 30, "\"Waiting for player...\""),
                  AnyButtonProblem(s, kBottomButtonRow)});
}

// The lobby of a run without the network service: the same page, the red
// "Network unavailable: see the log" in place of the waiting line.
std::string CheckLobbyUnavailable(const Shot &s, const Shot &background) {
    return First({SizeProblem(s), BackgroundProblem(s, background, 100, kMenuPlaces),
                  NeedColour(s, {10, 10, 450, 30}, kWhite, 60, "\"Press [M] to return to the main menu\""),
                  NeedColour(s, {250, 280, 480, 300}, kWhite, 30, "\"Gamemode: Versus\""),
                  NeedColour(s, {250, 300, 560, 320}, {230, 41, 55}, 30, "\"Network unavailable: see the log\""),
                  AnyButtonProblem(s, kBottomButtonRow)});
}

// Actors move over the field, so most, not all, sampled places show the picture.
std::string CheckGameplay(const Shot &s, const Shot &battlefield) {
    int places = 0, same = 0;
    for (int y = 80; y < 560; y += 40) {
        for (int x = 20; x < 800; x += 40) {
            ++places;
            same += s.At(x, y) == battlefield.At(x, y) ? 1 : 0;
        }
    }
    return First({SizeProblem(s), NeedColour(s, {0, 25, 150, 55}, kWhite, 20, "score line"),
                  NeedColour(s, {0, 575, 450, 600}, kWhite, 60, "speed line"),
                  same * 10 >= places * 8 ? ""
                                          : "field picture at " + std::to_string(same) + " of " +
                                                std::to_string(places) + " places"});
}

// The disc's centre lies on or just below the bottom edge (the crossing
// point), so its topmost lit row gives its x and, measured from y = 600, its
// radius to within the last fall step. Around that circle a 16-pixel band is
// left alone; outside it all must be black, inside it the field shows (the
// frozen morvoks have a few black pixels of their own).
std::string CheckEndingMask(const Shot &s, int minRadius, int maxRadius) {
    if (std::string size = SizeProblem(s); !size.empty()) return size;
    int top = -1, left = 0, right = 0;
    for (int y = 0; y < s.height && top < 0; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!Lit(s.At(x, y))) continue;
            if (top < 0) left = x;
            top = y;
            right = x;
        }
    }
    if (top < 0) return "all black: no opening in the mask";
    const double cx = (left + right) / 2.0;
    const int radius = 600 - top;
    if (radius < minRadius || radius > maxRadius)
        return "disc radius " + std::to_string(radius) + " out of range";
    int inside = 0, insideLit = 0;
    for (int y = 0; y < s.height; y += 3) {
        for (int x = 0; x < s.width; x += 3) {
            const double d = std::hypot(x - cx, 600.0 - y);
            const bool lit = Lit(s.At(x, y));
            if (d > radius + 16 && lit) {
                return "lit pixel " + ToString(s.At(x, y)) + " at (" + std::to_string(x) + ", " +
                       std::to_string(y) + ") outside the disc";
            }
            if (d < radius - 16) {
                ++inside;
                insideLit += lit ? 1 : 0;
            }
        }
    }
    if (inside == 0 || insideLit * 100 < inside * 95) {
        return "disc mostly dark: " + std::to_string(insideLit) + " of " + std::to_string(inside) + " lit";
    }
    return "";
}

namespace {

struct Run {
    int start, length;
    int Middle() const { return start + length / 2; }
};

// The runs of pixels on `row` that differ clearly from the picture.
std::vector<Run> RunsOffPicture(const Shot &s, const Shot &picture, int row) {
    std::vector<Run> runs;
    for (int x = 0; x < s.width; ++x) {
        const Rgb shown = s.At(x, row), texel = picture.At(x, row);
        const int off =
            std::abs(shown.r - texel.r) + std::abs(shown.g - texel.g) + std::abs(shown.b - texel.b);
        if (off < 60) continue;
        if (runs.empty() || runs.back().start + runs.back().length != x) runs.push_back({x, 0});
        ++runs.back().length;
    }
    return runs;
}

// The longest run of pixels on `row` that differ clearly from the picture:
// its middle x, when it is at least `least` pixels long.
std::optional<int> WideRunOffPicture(const Shot &s, const Shot &picture, int row, int least) {
    Run best{0, 0};
    for (const Run &run : RunsOffPicture(s, picture, row)) {
        if (run.length > best.length) best = run;
    }
    if (best.length < least) return std::nullopt;
    return best.Middle();
}

}  // namespace

// Row 565 crosses the player's body (55 of its 75 pixels) below the floor
// line and above the speed line.
std::optional<int> PlayerX(const Shot &s, const Shot &battlefield) {
    return WideRunOffPicture(s, battlefield, 565, 30);
}

// An enemy's body is 70 pixels wide, a bullet 20: the first row from the
// player's head upwards with a run of 30 belongs to the lowest enemy. The
// score line, above row 60, is not looked at.
std::optional<int> LowestEnemyX(const Shot &s, const Shot &battlefield) {
    for (int row = 470; row >= 60; row -= 2) {
        if (std::optional<int> x = WideRunOffPicture(s, battlefield, row, 30)) return x;
    }
    return std::nullopt;
}

// A bullet in flight shows as a narrow upright lozenge, about 10 pixels
// wide and 22 high, with the field clear just above and below it. An enemy's
// narrow parts (legs, horns) join its body, so they are never clear at both
// ends.
std::optional<int> BulletX(const Shot &s, const Shot &battlefield) {
    constexpr int kTop = 60, kBottom = 540, kNear = 8;
    std::vector<std::vector<Run>> rows;  // from kTop - 1
    for (int row = kTop - 1; row <= kBottom; ++row) rows.push_back(RunsOffPicture(s, battlefield, row));
    const auto near = [&](int row, int x) {  // the runs of `row` within kNear of x
        std::vector<Run> found;
        for (const Run &run : rows[static_cast<size_t>(row - kTop + 1)]) {
            if (run.start <= x + kNear && run.start + run.length > x - kNear) found.push_back(run);
        }
        return found;
    };
    const auto narrowAlone = [&](int row, int x) {
        const std::vector<Run> runs = near(row, x);
        return runs.size() == 1 && runs[0].length >= 3 && runs[0].length <= 12 &&
               std::abs(runs[0].Middle() - x) <= 2;
    };
    for (int top = kTop; top < kBottom; ++top) {
        for (const Run &run : rows[static_cast<size_t>(top - kTop + 1)]) {
            const int x = run.Middle();
            if (!near(top - 1, x).empty() || !narrowAlone(top, x)) continue;
            int height = 1;
            while (top + height < kBottom && narrowAlone(top + height, x)) ++height;
            if (height >= 16 && height <= 26 && near(top + height, x).empty()) return x;
        }
    }
    return std::nullopt;
}

std::string CheckGameOver(const Shot &s) {
    const bool cornersBlack =
        s.At(0, 0) == kBlack && s.At(799, 0) == kBlack && s.At(0, 599) == kBlack && s.At(799, 599) == kBlack;
    return First({SizeProblem(s), cornersBlack ? "" : "corners not black",
                  NeedColour(s, {250, 200, 600, 255}, kWhite, 100, "\"GAME OVER\""),
                  NeedColour(s, {200, 300, 600, 355}, kWhite, 100, "\"Final Score\""),
                  NeedColour(s, {200, 400, 600, 455}, kWhite, 100, "\"High Score\""),
                  AnyButtonProblem(s, kBottomButtonRow)});
}
