// font_bmfont.cpp -- LoadFont: BMFont text files (one page) and, by extension, TrueType/OpenType at 32 px.
//
// The parser trusts nothing in the file: every number is checked, every glyph
// rectangle must lie inside the page image that was actually loaded, and a file
// that promises more glyphs than it holds counts as cut short. Any such fault
// rejects the whole file, so the caller gets the built-in font and one warning
// instead of a font with holes or pixels read from outside the page.
#include <raylib.h>

#include <stb_image.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "config.h"
#include "font_internal.h"
#include "internal.h"

namespace {

using rlsdl::GlyphDraft;

constexpr int kMaxCodepoint = 0x10FFFF;

// One line of the file: its tag ("common", "char", ...) and its key=value pairs.
struct Record {
    std::string tag;
    std::map<std::string, std::string> fields;
};

bool ReadWholeFile(const char *path, std::string *text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > RLSDL_FONT_BMF_MAX_FILE_BYTES) return false;
    in.seekg(0, std::ios::beg);
    text->assign(static_cast<size_t>(size), '\0');
    in.read(&(*text)[0], size);
    return static_cast<bool>(in) || size == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// key=value, key="value with spaces"; anything else on the line is skipped.
Record ParseLine(const std::string &line) {
    Record rec;
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    while (i < line.size() && !IsBlank(line[i])) rec.tag += line[i++];
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        std::string key;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '=') key += line[i++];
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') value += line[i++];
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && !IsBlank(line[i])) value += line[i++];
        }
        rec.fields.emplace(key, value);
    }
    return rec;
}

// Strict integer: the whole text is one number that fits an int.
bool GetInt(const Record &rec, const char *key, int *out) {
    auto it = rec.fields.find(key);
    if (it == rec.fields.end() || it->second.empty()) return false;
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

struct Description {
    int lineHeight = 0;
    std::string pageFile;
    int declaredCount = -1;  // from "chars count=", -1 when absent
    int charLines = 0;       // "char" lines seen, usable or not
    std::vector<GlyphDraft> glyphs;
};

bool ReadCommon(const Record &rec, Description *d, std::string *why) {
    int pages = 1;
    if (!GetInt(rec, "lineHeight", &d->lineHeight) || d->lineHeight <= 0) {
        *why = "description has no valid lineHeight";
        return false;
    }
    if (rec.fields.count("pages") != 0 && (!GetInt(rec, "pages", &pages) || pages < 1)) {
        *why = "description has no valid page count";
        return false;
    }
    return true;
}

bool ReadChar(const Record &rec, Description *d, std::string *why) {
    int id, x, y, w, h, page = 0;
    GlyphDraft g;
    ++d->charLines;
    if (!GetInt(rec, "id", &id) || !GetInt(rec, "x", &x) || !GetInt(rec, "y", &y) ||
        !GetInt(rec, "width", &w) || !GetInt(rec, "height", &h) || !GetInt(rec, "xoffset", &g.offsetX) ||
        !GetInt(rec, "yoffset", &g.offsetY) || !GetInt(rec, "xadvance", &g.advanceX)) {
        *why = "description has an incomplete char line";
        return false;
    }
    if (id < 0 || id > kMaxCodepoint || x < 0 || y < 0 || w < 0 || h < 0) {
        *why = "description has a char with a negative or impossible value";
        return false;
    }
    if (rec.fields.count("page") != 0 && !GetInt(rec, "page", &page)) {
        *why = "description has a char with a bad page number";
        return false;
    }
    // Only one page is supported: glyphs that live elsewhere cannot be drawn from it.
    if (page != 0) return true;
    g.value = id;
    g.rec =
        Rectangle{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    d->glyphs.push_back(g);
    return true;
}

bool ParseDescription(const std::string &text, Description *d, std::string *why) {
    std::istringstream lines(text);
    std::string line;
    bool haveCommon = false;
    while (std::getline(lines, line)) {
        const Record rec = ParseLine(line);
        if (rec.tag == "common" && !haveCommon) {
            if (!ReadCommon(rec, d, why)) return false;
            haveCommon = true;
        } else if (rec.tag == "page") {
            int id = -1;
            if (GetInt(rec, "id", &id) && id == 0 && rec.fields.count("file") != 0)
                d->pageFile = rec.fields.at("file");
        } else if (rec.tag == "chars") {
            if (!GetInt(rec, "count", &d->declaredCount) || d->declaredCount < 0) {
                *why = "description has a bad chars count";
                return false;
            }
        } else if (rec.tag == "char") {
            if (!ReadChar(rec, d, why)) return false;
        }
    }
    if (!haveCommon)
        *why = "not a BMFont text file (no common line)";
    else if (d->pageFile.empty())
        *why = "description names no page 0 image";
    else if (d->declaredCount >= 0 && d->charLines < d->declaredCount)
        *why = "description is cut short";
    else if (d->glyphs.empty())
        *why = "description holds no glyphs";
    else
        return true;
    return false;
}

std::string FolderOf(const char *path) {
    const std::string p(path);
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool IsGreyOnly(const unsigned char *rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char *p = rgba + i * 4;
        if (p[0] != p[1] || p[1] != p[2]) return false;
    }
    return true;
}

// A page without alpha is a coverage map: its grey level becomes the alpha of white ink.
void GreyToAlpha(unsigned char *rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char *p = rgba + i * 4;
        p[3] = p[0];
        p[0] = p[1] = p[2] = 255;
    }
}

struct PageImage {
    unsigned char *rgba = nullptr;
    int width = 0, height = 0;
    ~PageImage() { stbi_image_free(rgba); }
};

bool LoadPage(const std::string &path, PageImage *page, std::string *why) {
    int channels = 0;
    page->rgba = stbi_load(path.c_str(), &page->width, &page->height, &channels, 4);
    if (page->rgba == nullptr) {
        *why = "page image cannot be read (" + path + ")";
        return false;
    }
    const size_t pixels = static_cast<size_t>(page->width) * page->height;
    const bool noAlpha = channels == 1 || channels == 3;
    if (noAlpha && IsGreyOnly(page->rgba, pixels)) GreyToAlpha(page->rgba, pixels);
    return true;
}

bool GlyphsInsidePage(const std::vector<GlyphDraft> &glyphs, const PageImage &page, std::string *why) {
    for (const GlyphDraft &g : glyphs) {
        if (g.rec.x + g.rec.width > page.width || g.rec.y + g.rec.height > page.height) {
            *why = "glyph " + std::to_string(g.value) + " lies outside its page image";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace rlsdl {

bool LoadBmFont(const char *path, Font *out, std::string *why) {
    std::string text;
    Description d;
    PageImage page;
    if (!ReadWholeFile(path, &text)) {
        *why = "file cannot be read";
        return false;
    }
    if (!ParseDescription(text, &d, why)) return false;
    if (!LoadPage(FolderOf(path) + d.pageFile, &page, why)) return false;
    if (!GlyphsInsidePage(d.glyphs, page, why)) return false;
    const Image image{page.rgba, page.width, page.height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    *out = MakeFont(std::move(d.glyphs), d.lineHeight, 0, LoadTextureFromImage(image));
    return true;
}

}  // namespace rlsdl

extern "C" Font LoadFont(const char *fileName) {
    Font font{};
    std::string why;
    bool loaded = false;
    if (rlsdl::HasExtension(fileName, ".fnt")) {
        loaded = rlsdl::LoadBmFont(fileName, &font, &why);
    } else if (rlsdl::HasExtension(fileName, ".ttf") || rlsdl::HasExtension(fileName, ".otf")) {
        loaded = rlsdl::LoadTtfFont(fileName, RLSDL_FONT_TTF_LOADFONT_SIZE, nullptr, 0, &font, &why);
    } else {
        why = "file type not supported";
    }
    if (loaded) return font;
    rlsdl::FontWarn(why, fileName);
    return GetFontDefault();
}
