// keymap.cpp -- SDL scancodes <-> raylib (GLFW) key codes.
//
// Scancodes name physical keys, which is what raylib's codes mean too: KEY_A
// is the key where A sits on a US layout, whatever the layout says.
#include "internal.h"

namespace {

// Letters and digits are runs in both numberings; they are handled by range.
constexpr rlsdl::CodePair kKeys[] = {
    {SDL_SCANCODE_0, KEY_ZERO},
    {SDL_SCANCODE_RETURN, KEY_ENTER},
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUAL},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LEFT_BRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHT_BRACKET},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, KEY_GRAVE},
    {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_PERIOD},
    {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPS_LOCK},
    {SDL_SCANCODE_PRINTSCREEN, KEY_PRINT_SCREEN},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLL_LOCK},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_INSERT, KEY_INSERT},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_PAGEUP, KEY_PAGE_UP},
    {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_PAGEDOWN, KEY_PAGE_DOWN},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUM_LOCK},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KP_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_KP_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, KEY_KP_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, KEY_KP_ADD},
    {SDL_SCANCODE_KP_ENTER, KEY_KP_ENTER},
    {SDL_SCANCODE_KP_0, KEY_KP_0},
    {SDL_SCANCODE_KP_PERIOD, KEY_KP_DECIMAL},
    {SDL_SCANCODE_KP_EQUALS, KEY_KP_EQUAL},
    {SDL_SCANCODE_APPLICATION, KEY_KB_MENU},
    {SDL_SCANCODE_LCTRL, KEY_LEFT_CONTROL},
    {SDL_SCANCODE_LSHIFT, KEY_LEFT_SHIFT},
    {SDL_SCANCODE_LALT, KEY_LEFT_ALT},
    {SDL_SCANCODE_LGUI, KEY_LEFT_SUPER},
    {SDL_SCANCODE_RCTRL, KEY_RIGHT_CONTROL},
    {SDL_SCANCODE_RSHIFT, KEY_RIGHT_SHIFT},
    {SDL_SCANCODE_RALT, KEY_RIGHT_ALT},
    {SDL_SCANCODE_RGUI, KEY_RIGHT_SUPER},
};

// A run of keys that both numberings list in the same order without gaps, so one offset converts
// either way. Both ends are inclusive.
struct Range {
    SDL_Scancode first;
    SDL_Scancode last;
    int firstKey;
};

// Digits start at 1 because SDL places 0 after 9 while raylib places it before 1; the keypad
// differs likewise. Both zeros are therefore rows in kKeys. Runs are searched before kKeys, so a
// key listed in both would take its code from here.
constexpr Range kRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, KEY_A},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, KEY_ONE},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, KEY_F1},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, KEY_KP_1},
};

}  // namespace

namespace rlsdl {

int KeyFromScancode(SDL_Scancode code) {
    for (const Range &r : kRanges) {
        // The offset into the run carries over: SDL_SCANCODE_C (6) is 2 past SDL_SCANCODE_A (4),
        // giving KEY_A (65) + 2 = 67, KEY_C.
        if (code >= r.first && code <= r.last) return r.firstKey + (code - r.first);
    }
    // KEY_NULL is 0, which ValidKey in input.cpp rejects, so OnKey drops unmapped keys.
    return RaylibCode(kKeys, code, KEY_NULL);
}

SDL_Scancode ScancodeFromKey(int key) {
    for (const Range &r : kRanges) {
        // Distance from first to last, one less than the number of keys, hence the <= below: F1 to
        // F12 gives 11, and KEY_F1 (290) + 11 is KEY_F12 (301).
        int count = r.last - r.first;
        if (key >= r.firstKey && key <= r.firstKey + count) {
            // Enum arithmetic yields an int, which C++ won't turn back into an enum without the
            // cast.
            return static_cast<SDL_Scancode>(r.first + (key - r.firstKey));
        }
    }
    // For an unmapped key PushKey sees SDL_SCANCODE_UNKNOWN and queues no event.
    return static_cast<SDL_Scancode>(SdlCode(kKeys, key, SDL_SCANCODE_UNKNOWN));
}

}  // namespace rlsdl
