/*
 * raylib.h -- a part of the raylib 4.2 API, implemented on SDL2 and stb.
 *
 * Names, types, field order and constants follow raylib 4.2, so a program
 * written against these calls also builds against a real raylib install.
 * Everything here is declared by us; one aligned comment per call says what
 * it does in this layer.
 *
 * Failures never crash: a call that cannot do its work prints one
 * "WARNING: ..." line to standard output and returns the empty value
 * (texture id 0, empty sound, built-in font, ...). Calls on empty values
 * are harmless no-ops.
 */
#ifndef RAYLIB_H
#define RAYLIB_H

#include <stdarg.h>
#include <stdbool.h>

#define RAYLIB_VERSION_MAJOR 4
#define RAYLIB_VERSION_MINOR 2
#define RAYLIB_VERSION "4.2"

#ifndef PI
#define PI 3.14159265358979323846f
#endif
#define DEG2RAD (PI / 180.0f)
#define RAD2DEG (180.0f / PI)

#ifdef __cplusplus
#define RL_COLOR(r, g, b, a) \
    Color { r, g, b, a }
#else
#define RL_COLOR(r, g, b, a) ((Color){r, g, b, a})
#endif

// Standard colours, with raylib's values
#define LIGHTGRAY RL_COLOR(200, 200, 200, 255)
#define GRAY RL_COLOR(130, 130, 130, 255)
#define DARKGRAY RL_COLOR(80, 80, 80, 255)
#define YELLOW RL_COLOR(253, 249, 0, 255)
#define GOLD RL_COLOR(255, 203, 0, 255)
#define ORANGE RL_COLOR(255, 161, 0, 255)
#define PINK RL_COLOR(255, 109, 194, 255)
#define RED RL_COLOR(230, 41, 55, 255)
#define MAROON RL_COLOR(190, 33, 55, 255)
#define GREEN RL_COLOR(0, 228, 48, 255)
#define LIME RL_COLOR(0, 158, 47, 255)
#define DARKGREEN RL_COLOR(0, 117, 44, 255)
#define SKYBLUE RL_COLOR(102, 191, 255, 255)
#define BLUE RL_COLOR(0, 121, 241, 255)
#define DARKBLUE RL_COLOR(0, 82, 172, 255)
#define PURPLE RL_COLOR(200, 122, 255, 255)
#define VIOLET RL_COLOR(135, 60, 190, 255)
#define DARKPURPLE RL_COLOR(112, 31, 126, 255)
#define BEIGE RL_COLOR(211, 176, 131, 255)
#define BROWN RL_COLOR(127, 106, 79, 255)
#define DARKBROWN RL_COLOR(76, 63, 47, 255)
#define WHITE RL_COLOR(255, 255, 255, 255)
#define BLACK RL_COLOR(0, 0, 0, 255)
#define BLANK RL_COLOR(0, 0, 0, 0)
#define MAGENTA RL_COLOR(255, 0, 255, 255)
#define RAYWHITE RL_COLOR(245, 245, 245, 255)

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------
typedef struct Vector2 {
    float x;
    float y;
} Vector2;

typedef struct Rectangle {
    float x;
    float y;
    float width;
    float height;
} Rectangle;

typedef struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
} Color;

typedef struct Image {
    void *data;  // pixels, laid out as `format` says (the layer makes RGBA8)
    int width;
    int height;
    int mipmaps;  // always 1 here
    int format;   // PixelFormat
} Image;

typedef struct Texture {
    unsigned int id;  // 0 = empty
    int width;
    int height;
    int mipmaps;
    int format;
} Texture;
typedef Texture Texture2D;

typedef struct RenderTexture {
    unsigned int id;  // 0 = empty
    Texture texture;  // colour buffer; drawn as is it shows upside down, as in raylib
    Texture depth;    // unused, kept for layout
} RenderTexture;
typedef RenderTexture RenderTexture2D;

typedef struct GlyphInfo {
    int value;    // Unicode code point
    int offsetX;  // pen-relative draw offset
    int offsetY;
    int advanceX;  // 0 = advance by the glyph rectangle's width
    Image image;   // may be empty in this layer
} GlyphInfo;

typedef struct Font {
    int baseSize;  // size the glyphs were baked at
    int glyphCount;
    int glyphPadding;   // padding around each glyph in the atlas
    Texture2D texture;  // glyph atlas
    Rectangle *recs;    // glyph rectangles in the atlas (without padding)
    GlyphInfo *glyphs;
} Font;

typedef struct rAudioBuffer rAudioBuffer;        // opaque, owned by the layer's mixer
typedef struct rAudioProcessor rAudioProcessor;  // unused

typedef struct AudioStream {
    rAudioBuffer *buffer;  // null = empty
    rAudioProcessor *processor;
    unsigned int sampleRate;
    unsigned int sampleSize;
    unsigned int channels;
} AudioStream;

typedef struct Sound {
    AudioStream stream;
    unsigned int frameCount;
} Sound;

typedef struct Music {
    AudioStream stream;
    unsigned int frameCount;
    bool looping;  // starts true; false stops the music at its end
    int ctxType;
    void *ctxData;
} Music;

// ---------------------------------------------------------------------------
// Enums
// ---------------------------------------------------------------------------
typedef enum {
    KEY_NULL = 0,
    KEY_APOSTROPHE = 39,
    KEY_COMMA = 44,
    KEY_MINUS = 45,
    KEY_PERIOD = 46,
    KEY_SLASH = 47,
    KEY_ZERO = 48,
    KEY_ONE = 49,
    KEY_TWO = 50,
    KEY_THREE = 51,
    KEY_FOUR = 52,
    KEY_FIVE = 53,
    KEY_SIX = 54,
    KEY_SEVEN = 55,
    KEY_EIGHT = 56,
    KEY_NINE = 57,
    KEY_SEMICOLON = 59,
    KEY_EQUAL = 61,
    KEY_A = 65,
    KEY_B = 66,
    KEY_C = 67,
    KEY_D = 68,
    KEY_E = 69,
    KEY_F = 70,
    KEY_G = 71,
    KEY_H = 72,
    KEY_I = 73,
    KEY_J = 74,
    KEY_K = 75,
    KEY_L = 76,
    KEY_M = 77,
    KEY_N = 78,
    KEY_O = 79,
    KEY_P = 80,
    KEY_Q = 81,
    KEY_R = 82,
    KEY_S = 83,
    KEY_T = 84,
    KEY_U = 85,
    KEY_V = 86,
    KEY_W = 87,
    KEY_X = 88,
    KEY_Y = 89,
    KEY_Z = 90,
    KEY_LEFT_BRACKET = 91,
    KEY_BACKSLASH = 92,
    KEY_RIGHT_BRACKET = 93,
    KEY_GRAVE = 96,
    KEY_SPACE = 32,
    KEY_ESCAPE = 256,
    KEY_ENTER = 257,
    KEY_TAB = 258,
    KEY_BACKSPACE = 259,
    KEY_INSERT = 260,
    KEY_DELETE = 261,
    KEY_RIGHT = 262,
    KEY_LEFT = 263,
    KEY_DOWN = 264,
    KEY_UP = 265,
    KEY_PAGE_UP = 266,
    KEY_PAGE_DOWN = 267,
    KEY_HOME = 268,
    KEY_END = 269,
    KEY_CAPS_LOCK = 280,
    KEY_SCROLL_LOCK = 281,
    KEY_NUM_LOCK = 282,
    KEY_PRINT_SCREEN = 283,
    KEY_PAUSE = 284,
    KEY_F1 = 290,
    KEY_F2 = 291,
    KEY_F3 = 292,
    KEY_F4 = 293,
    KEY_F5 = 294,
    KEY_F6 = 295,
    KEY_F7 = 296,
    KEY_F8 = 297,
    KEY_F9 = 298,
    KEY_F10 = 299,
    KEY_F11 = 300,
    KEY_F12 = 301,
    KEY_KP_0 = 320,
    KEY_KP_1 = 321,
    KEY_KP_2 = 322,
    KEY_KP_3 = 323,
    KEY_KP_4 = 324,
    KEY_KP_5 = 325,
    KEY_KP_6 = 326,
    KEY_KP_7 = 327,
    KEY_KP_8 = 328,
    KEY_KP_9 = 329,
    KEY_KP_DECIMAL = 330,
    KEY_KP_DIVIDE = 331,
    KEY_KP_MULTIPLY = 332,
    KEY_KP_SUBTRACT = 333,
    KEY_KP_ADD = 334,
    KEY_KP_ENTER = 335,
    KEY_KP_EQUAL = 336,
    KEY_LEFT_SHIFT = 340,
    KEY_LEFT_CONTROL = 341,
    KEY_LEFT_ALT = 342,
    KEY_LEFT_SUPER = 343,
    KEY_RIGHT_SHIFT = 344,
    KEY_RIGHT_CONTROL = 345,
    KEY_RIGHT_ALT = 346,
    KEY_RIGHT_SUPER = 347,
    KEY_KB_MENU = 348
} KeyboardKey;

typedef enum { MOUSE_BUTTON_LEFT = 0, MOUSE_BUTTON_RIGHT = 1, MOUSE_BUTTON_MIDDLE = 2 } MouseButton;

// Buttons are numbered by where they sit, not by what they are labelled:
// RIGHT_FACE_DOWN is A on an Xbox pad, cross on a PlayStation pad.
typedef enum {
    GAMEPAD_BUTTON_UNKNOWN = 0,       // no button
    GAMEPAD_BUTTON_LEFT_FACE_UP,      // d-pad up
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT,   // d-pad right
    GAMEPAD_BUTTON_LEFT_FACE_DOWN,    // d-pad down
    GAMEPAD_BUTTON_LEFT_FACE_LEFT,    // d-pad left
    GAMEPAD_BUTTON_RIGHT_FACE_UP,     // top face button (Y, triangle)
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,  // right face button (B, circle)
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN,   // bottom face button (A, cross)
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT,   // left face button (X, square)
    GAMEPAD_BUTTON_LEFT_TRIGGER_1,    // left shoulder
    GAMEPAD_BUTTON_LEFT_TRIGGER_2,    // left trigger, pulled past the middle
    GAMEPAD_BUTTON_RIGHT_TRIGGER_1,   // right shoulder
    GAMEPAD_BUTTON_RIGHT_TRIGGER_2,   // right trigger, pulled past the middle
    GAMEPAD_BUTTON_MIDDLE_LEFT,       // back / select / share
    GAMEPAD_BUTTON_MIDDLE,            // guide / home
    GAMEPAD_BUTTON_MIDDLE_RIGHT,      // start / options
    GAMEPAD_BUTTON_LEFT_THUMB,        // left stick pressed
    GAMEPAD_BUTTON_RIGHT_THUMB        // right stick pressed
} GamepadButton;

typedef enum {
    GAMEPAD_AXIS_LEFT_X = 0,        // -1 left .. 1 right
    GAMEPAD_AXIS_LEFT_Y = 1,        // -1 up .. 1 down
    GAMEPAD_AXIS_RIGHT_X = 2,       // -1 left .. 1 right
    GAMEPAD_AXIS_RIGHT_Y = 3,       // -1 up .. 1 down
    GAMEPAD_AXIS_LEFT_TRIGGER = 4,  // -1 released .. 1 fully pulled
    GAMEPAD_AXIS_RIGHT_TRIGGER = 5  // -1 released .. 1 fully pulled
} GamepadAxis;

typedef enum {
    PIXELFORMAT_UNCOMPRESSED_GRAYSCALE = 1,
    PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA = 2,
    PIXELFORMAT_UNCOMPRESSED_R5G6B5 = 3,
    PIXELFORMAT_UNCOMPRESSED_R8G8B8 = 4,
    PIXELFORMAT_UNCOMPRESSED_R5G5B5A1 = 5,
    PIXELFORMAT_UNCOMPRESSED_R4G4B4A4 = 6,
    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 = 7
} PixelFormat;

typedef enum {
    BLEND_ALPHA = 0,  // src*srcA + dst*(1-srcA), alpha the same way
    BLEND_ADDITIVE = 1,
    BLEND_MULTIPLIED = 2,
    BLEND_ADD_COLORS = 3,
    BLEND_SUBTRACT_COLORS = 4,  // src - dst, factors one and one
    BLEND_ALPHA_PREMULTIPLY = 5,
    BLEND_CUSTOM = 6
} BlendMode;

#ifdef __cplusplus
extern "C" {
#endif

// clang-format off

// ---------------------------------------------------------------------------
// Window and frame
// ---------------------------------------------------------------------------
void InitWindow(int width, int height, const char *title);  // open the window and renderer; failure leaves IsWindowReady() false
bool WindowShouldClose(void);                               // Escape or close button pressed, or no window; blocks while minimised
void CloseWindow(void);                                     // close the window; later calls stay harmless
bool IsWindowReady(void);                                   // window open and usable
bool IsWindowFullscreen(void);                              // currently shown full screen
void ToggleFullscreen(void);                                // switch full screen (picture scaled and letterboxed) <-> windowed
int GetScreenWidth(void);                                   // window width as asked of InitWindow, in drawing pixels
int GetScreenHeight(void);                                  // window height as asked of InitWindow, in drawing pixels
int GetRenderWidth(void);                                   // width the program draws to (the same in full screen)
int GetRenderHeight(void);                                  // height the program draws to (the same in full screen)
void SetExitKey(int key);                                   // key that makes WindowShouldClose() true (default Escape)

// ---------------------------------------------------------------------------
// Timing
// ---------------------------------------------------------------------------
// A frame's time is its waits (WaitTime's and the rest of 1/fps) as asked,
// plus the rest of the frame, which counts at most 0.25 s: longer is a stall
// the program never saw (a machine asleep, a window held), not played out.
void SetTargetFPS(int fps);     // EndDrawing sleeps out the rest of 1/fps
int GetFPS(void);               // frames per second, from the last frame time
float GetFrameTime(void);       // seconds the previous whole frame counted
double GetTime(void);           // seconds since InitWindow, counted frame by frame as above; never decreases
void WaitTime(double seconds);  // sleep; counts the seconds asked

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
void ClearBackground(Color color);              // fill the current target, ignoring blending
void BeginDrawing(void);                        // start a frame
void EndDrawing(void);                          // present, wait for the frame rate, poll input
void BeginTextureMode(RenderTexture2D target);  // draw into a render texture
void EndTextureMode(void);                      // back to the window
void BeginBlendMode(int mode);                  // BLEND_ALPHA or BLEND_SUBTRACT_COLORS (others fall back to alpha)
void EndBlendMode(void);                        // back to BLEND_ALPHA

void DrawPixel(int posX, int posY, Color color);                                       // one pixel
void DrawLine(int startX, int startY, int endX, int endY, Color color);                // one-pixel line
void DrawCircle(int centerX, int centerY, float radius, Color color);                  // filled disc, 36-segment fan
void DrawRectangle(int posX, int posY, int width, int height, Color color);            // filled rectangle
void DrawRectangleRec(Rectangle rec, Color color);                                     // filled rectangle
void DrawRectangleLines(int posX, int posY, int width, int height, Color color);       // rectangle outline
void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color);  // filled rectangle with round corners

// ---------------------------------------------------------------------------
// Collisions and random values
// ---------------------------------------------------------------------------
bool CheckCollisionRecs(Rectangle rec1, Rectangle rec2);    // overlap; touching edges do not collide
bool CheckCollisionPointRec(Vector2 point, Rectangle rec);  // point inside, edges included
int GetRandomValue(int min, int max);                       // uniform integer, both bounds included
void SetRandomSeed(unsigned int seed);                      // reseed GetRandomValue

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------
bool IsKeyPressed(int key);              // went down since the previous frame
bool IsKeyDown(int key);                 // held
bool IsKeyReleased(int key);             // went up since the previous frame
bool IsKeyUp(int key);                   // not held
int GetKeyPressed(void);                 // next key pressed this frame, 0 when the queue is empty
bool IsMouseButtonPressed(int button);   // went down since the previous frame
bool IsMouseButtonDown(int button);      // held
bool IsMouseButtonReleased(int button);  // went up since the previous frame
Vector2 GetMousePosition(void);          // in drawing pixels, full screen included
int GetMouseX(void);                     // GetMousePosition().x, truncated
int GetMouseY(void);                     // GetMousePosition().y, truncated

// Gamepads: SDL game controllers, numbered 0..3 in the order they were plugged
// in; a pad keeps its number while it stays plugged in, and a new pad takes
// the lowest free number. Read in the same poll as the keyboard.
bool IsGamepadAvailable(int gamepad);                   // a pad holds this number
const char *GetGamepadName(int gamepad);                // the device's name; "" when no pad holds the number
bool IsGamepadButtonPressed(int gamepad, int button);   // went down since the previous frame
bool IsGamepadButtonDown(int gamepad, int button);      // held
bool IsGamepadButtonReleased(int gamepad, int button);  // went up since the previous frame
bool IsGamepadButtonUp(int gamepad, int button);        // not held (or no such pad)
int GetGamepadButtonPressed(void);                      // latest button down on any pad while held, else 0
int GetGamepadAxisCount(int gamepad);                   // 6 for a pad, 0 without one
float GetGamepadAxisMovement(int gamepad, int axis);    // -1..1 (triggers rest at -1); 0 without a pad
int SetGamepadMappings(const char *mappings);           // add SDL mapping lines; 1 when all were taken

// ---------------------------------------------------------------------------
// Images and textures
// ---------------------------------------------------------------------------
Image LoadImage(const char *fileName);                                                   // PNG/BMP/TGA to RGBA8 (no JPG); failure: empty image + warning
Image LoadImageFromTexture(Texture2D texture);                                           // read a texture's pixels back (RGBA8)
Image GenImageColor(int width, int height, Color color);                                 // image filled with one colour
void ImageResize(Image *image, int newWidth, int newHeight);                             // resample (stb_image_resize default filter)
void UnloadImage(Image image);                                                           // free the pixels
Texture2D LoadTexture(const char *fileName);                                             // image file to texture; failure: id 0, 0 x 0 + warning
Texture2D LoadTextureFromImage(Image image);                                             // upload an RGBA8 image
void UnloadTexture(Texture2D texture);                                                   // free; id 0 is a no-op
RenderTexture2D LoadRenderTexture(int width, int height);                                // RGBA drawing target
void UnloadRenderTexture(RenderTexture2D target);                                        // free; id 0 is a no-op
void DrawTexture(Texture2D texture, int posX, int posY, Color tint);                     // at its own size
void DrawTextureV(Texture2D texture, Vector2 position, Color tint);                      // at its own size
void DrawTextureEx(Texture2D texture, Vector2 position, float rotation, float scale, Color tint);  // rotated (degrees) and scaled
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint);  // part of a texture
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation, Color tint);  // part, scaled, rotated about dest.xy, shifted by -origin

// ---------------------------------------------------------------------------
// Fonts and text
// ---------------------------------------------------------------------------
Font GetFontDefault(void);                                                            // built-in pixel font (baseSize 10)
Font LoadFont(const char *fileName);                                                  // .fnt (BMFont text) or .ttf/.otf at size 32; failure: built-in font + warning
Font LoadFontEx(const char *fileName, int fontSize, int *fontChars, int glyphCount);  // TrueType/OpenType at fontSize (chars 32..126 when fontChars is NULL)
void UnloadFont(Font font);                                                           // free; the built-in font is never freed
void DrawText(const char *text, int posX, int posY, int fontSize, Color color);       // built-in font, size >= 10, spacing size/10
void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing, Color tint);  // UTF-8 text at fontSize
void DrawTextPro(Font font, const char *text, Vector2 position, Vector2 origin, float rotation, float fontSize, float spacing, Color tint);  // rotated about position, shifted by -origin
int MeasureText(const char *text, int fontSize);                                      // width with the built-in font
Vector2 MeasureTextEx(Font font, const char *text, float fontSize, float spacing);    // size of the text's box
int GetGlyphIndex(Font font, int codepoint);                                          // index of a code point, or of '?' when missing
const char *TextFormat(const char *text, ...);                                        // printf into one of four rotating 1024-byte buffers

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------
bool FileExists(const char *fileName);      // a file exists at the path
bool DirectoryExists(const char *dirPath);  // a directory exists at the path

// ---------------------------------------------------------------------------
// Audio
// ---------------------------------------------------------------------------
void InitAudioDevice(void);          // open SDL's default output; failure leaves audio off + warning
void CloseAudioDevice(void);         // close it
bool IsAudioDeviceReady(void);       // device open
void SetMasterVolume(float volume);  // 0..1 over everything

Sound LoadSound(const char *fileName);           // WAV or OGG; failure: empty sound + warning
void UnloadSound(Sound sound);                   // stops every voice that plays it, then frees
void PlaySound(Sound sound);                     // (re)start the sound's own voice
void StopSound(Sound sound);                     // stop the sound's own voice
bool IsSoundPlaying(Sound sound);                // the sound's own voice is playing
void SetSoundVolume(Sound sound, float volume);  // 0..1
void SetSoundPitch(Sound sound, float pitch);    // 1 = normal; 0.8 slower and lower
void PlaySoundMulti(Sound sound);                // play on the 16-voice pool (first idle, else oldest)
void StopSoundMulti(void);                       // stop the pool
int GetSoundsPlaying(void);                      // busy pool voices

Music LoadMusicStream(const char *fileName);     // OGG or XM; failure: empty music + warning
void UnloadMusicStream(Music music);             // stop and free
void PlayMusicStream(Music music);               // start from the beginning
bool IsMusicStreamPlaying(Music music);          // playing
void UpdateMusicStream(Music music);             // decode the next chunk; call every frame
void StopMusicStream(Music music);               // stop and rewind
void PauseMusicStream(Music music);              // pause
void ResumeMusicStream(Music music);             // resume
void SetMusicVolume(Music music, float volume);  // 0..1
void SetMusicPitch(Music music, float pitch);    // 1 = normal
float GetMusicTimeLength(Music music);           // seconds
float GetMusicTimePlayed(Music music);           // seconds

// clang-format on

#ifdef __cplusplus
}
#endif

#endif  // RAYLIB_H
