// font_ttf_checks.cpp -- stb_truetype, built here, and the walk that makes it safe on a damaged font.
//
// stb_truetype trusts the file it is given: it follows offsets inside the
// tables without bounds checks, recurses into composite glyphs with no depth
// limit, runs CFF charstrings whose subroutines may call each other ten deep,
// and reads the CFF table as if it were 512 MB long. So before a font is handed
// over, this file walks the path stb_truetype will take for the glyphs being
// baked (table directory, cmap lookup, hmtx, loca and glyf, the CFF INDEXes
// and each charstring, kern) with every read checked against the file, and
// refuses the font at the first step that would leave the file, loop, or run
// away. The caller then gives the built-in font and one warning.
//
// Why this and not FreeType: the layer asks little of a font (one line height,
// the advances and outlines of a known list of code points; no kerning, no
// hinting), so the walk is short; the fonts programs ship keep baking to the
// same pixels and metrics (MeasureTextEx figures are pinned by tests, and
// FreeType rounds advances and rasterises differently); and the layer keeps
// one dependency fewer on every platform it is built for, the Windows
// cross-build included. fuzz/fuzz_ttf.cpp runs the walk and stb together.
//
// stb_truetype is built here, in the walk's own file, rather than beside the
// layer's other stb parts in stb/stb_build.c, so the walk can use its CFF
// buffer helpers (they are static). Its asserts are turned off: on a damaged
// file they fire where the code then clamps and goes on, and a debug build
// should survive a bad font as a release build does.
#include "font_ttf_checks.h"  // first: stb_truetype.h then adds only its implementation below
#include "config.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_assert(x) ((void)0)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Every read of the file goes through here. Offsets are taken in 64 bits, so
// a sum that stb_truetype would wrap round is seen as the far offset it is.
class Bytes {
public:
    explicit Bytes(const std::vector<unsigned char> &data) : data_(data.data()), size_(data.size()) {}
    bool Has(int64_t at, int64_t count) const {
        return at >= 0 && count >= 0 && static_cast<uint64_t>(at) <= size_ &&
               static_cast<uint64_t>(count) <= size_ - static_cast<uint64_t>(at);
    }
    unsigned U8(int64_t at) { return Has(at, 1) ? data_[at] : Miss(); }
    unsigned U16(int64_t at) { return Has(at, 2) ? (data_[at] << 8) | data_[at + 1] : Miss(); }
    int S16(int64_t at) { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(int64_t at) { return (static_cast<uint32_t>(U16(at)) << 16) | U16(at + 2); }
    bool Skip(int64_t at, int64_t count) { return Has(at, count) || Miss(); }  // a run stb reads byte by byte
    bool ok() const { return ok_; }
    const unsigned char *data() const { return data_; }

private:
    unsigned Miss() {
        ok_ = false;
        return 0;
    }
    const unsigned char *data_;
    uint64_t size_;
    bool ok_ = true;
};

struct Table {
    uint32_t offset = 0, length = 0;
    bool present() const { return offset != 0; }  // as stb_truetype sees it: offset 0 means absent
};

class FontWalk {
public:
    FontWalk(const std::vector<unsigned char> &data, std::string *why) : bytes_(data), why_(why) {}

    bool Open(const std::vector<int> &codepoints, int pixelHeight, stbtt_fontinfo *info);

private:
    bool Fail(const char *reason) {
        *why_ = reason;
        return false;
    }
    bool Directory();
    Table Find(const char *tag);
    bool Cmap();
    int Lookup(int codepoint);
    bool Kern();
    bool HMetrics(int glyph);
    int GlyfOffset(int glyph);
    bool Outline(int glyph, int depth, long *points, int *visits);
    bool SimpleOutline(int64_t g, int contours, long *points);
    bool Cff();
    bool CffIndex(stbtt__buf *b, stbtt__buf *index);
    bool Charstring(const stbtt_fontinfo &info, int glyph);
    bool Sizes(const stbtt_fontinfo &info, int glyph, int pixelHeight);

    Bytes bytes_;
    std::string *why_;
    int start_ = 0;
    Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, cff_, kern_;
    uint32_t indexMap_ = 0;
    int numGlyphs_ = 0, locFormat_ = 0;
    uint32_t fdselectOffset_ = 0;
};

// The table directory and every table it lists must lie inside the file.
bool FontWalk::Directory() {
    if (start_ < 0 || !bytes_.Has(start_, 12)) return false;
    const unsigned tables = bytes_.U16(start_ + 4);
    if (tables == 0 || !bytes_.Has(start_ + 12, 16 * static_cast<int64_t>(tables))) return false;
    for (unsigned t = 0; t < tables; ++t) {
        const int64_t entry = start_ + 12 + 16 * static_cast<int64_t>(t);
        if (!bytes_.Has(bytes_.U32(entry + 8), bytes_.U32(entry + 12))) return false;
    }
    return true;
}

// The first table with this tag, as stb_truetype picks it.
Table FontWalk::Find(const char *tag) {
    const unsigned tables = bytes_.U16(start_ + 4);
    for (unsigned t = 0; t < tables; ++t) {
        const int64_t entry = start_ + 12 + 16 * static_cast<int64_t>(t);
        if (std::memcmp(bytes_.data() + entry, tag, 4) == 0)
            return Table{bytes_.U32(entry + 8), bytes_.U32(entry + 12)};
    }
    return Table{};
}

// The encoding records, and the last Unicode one, which stb_truetype keeps.
bool FontWalk::Cmap() {
    const unsigned records = bytes_.U16(cmap_.offset + 2);
    for (unsigned i = 0; i < records; ++i) {
        const uint32_t record = cmap_.offset + 4 + 8 * i;
        const unsigned platform = bytes_.U16(record), encoding = bytes_.U16(record + 2);
        if (platform == STBTT_PLATFORM_ID_UNICODE ||
            (platform == STBTT_PLATFORM_ID_MICROSOFT &&
             (encoding == STBTT_MS_EID_UNICODE_BMP || encoding == STBTT_MS_EID_UNICODE_FULL))) {
            indexMap_ = cmap_.offset + bytes_.U32(record + 4);
        }
    }
    return bytes_.ok();
}

// stbtt_FindGlyphIndex step by step, with its unsigned 32-bit offset sums.
int FontWalk::Lookup(int codepoint) {
    const uint32_t map = indexMap_;
    const unsigned format = bytes_.U16(map);
    if (format == 0) {
        const int bytes = static_cast<int>(bytes_.U16(map + 2));
        return codepoint < bytes - 6 ? static_cast<int>(bytes_.U8(map + 6 + static_cast<uint32_t>(codepoint)))
                                     : 0;
    }
    if (format == 6) {
        const uint32_t first = bytes_.U16(map + 6), count = bytes_.U16(map + 8);
        const uint32_t cp = static_cast<uint32_t>(codepoint);
        return cp >= first && cp < first + count ? static_cast<int>(bytes_.U16(map + 10 + (cp - first) * 2))
                                                 : 0;
    }
    if (format == 4) {
        const uint16_t segcount = static_cast<uint16_t>(bytes_.U16(map + 6) >> 1);
        uint16_t searchRange = static_cast<uint16_t>(bytes_.U16(map + 8) >> 1);
        uint16_t entrySelector = static_cast<uint16_t>(bytes_.U16(map + 10));
        const uint16_t rangeShift = static_cast<uint16_t>(bytes_.U16(map + 12) >> 1);
        const uint32_t endCount = map + 14;
        uint32_t search = endCount;
        if (codepoint > 0xffff) return 0;
        if (codepoint >= static_cast<int>(bytes_.U16(search + rangeShift * 2u))) search += rangeShift * 2u;
        search -= 2;
        while (entrySelector != 0 && bytes_.ok()) {
            searchRange >>= 1;
            if (codepoint > static_cast<int>(bytes_.U16(search + searchRange * 2u)))
                search += searchRange * 2u;
            --entrySelector;
        }
        search += 2;
        const uint16_t item = static_cast<uint16_t>((search - endCount) >> 1);
        const unsigned start = bytes_.U16(map + 14 + segcount * 2u + 2 + 2u * item);
        const unsigned last = bytes_.U16(endCount + 2u * item);
        if (codepoint < static_cast<int>(start) || codepoint > static_cast<int>(last)) return 0;
        const uint32_t rangeOffsets = map + 14 + segcount * 6u + 2 + 2u * item;
        const unsigned offset = bytes_.U16(rangeOffsets);
        if (offset == 0)
            return static_cast<uint16_t>(codepoint + bytes_.S16(map + 14 + segcount * 4u + 2 + 2u * item));
        return static_cast<int>(bytes_.U16(offset + (codepoint - start) * 2u + rangeOffsets));
    }
    if (format == 12 || format == 13) {
        const uint32_t groups = bytes_.U32(map + 12);
        int32_t low = 0, high = static_cast<int32_t>(groups);
        const uint32_t cp = static_cast<uint32_t>(codepoint);
        while (low < high && bytes_.ok()) {
            const int32_t mid = low + ((high - low) >> 1);
            const uint32_t group = map + 16 + static_cast<uint32_t>(mid) * 12;
            if (cp < bytes_.U32(group)) {
                high = mid;
            } else if (cp > bytes_.U32(group + 4)) {
                low = mid + 1;
            } else {
                const uint32_t glyph = bytes_.U32(group + 8);
                return static_cast<int>(format == 12 ? glyph + cp - bytes_.U32(group) : glyph);
            }
        }
    }
    return 0;  // format 2 and unknown formats map nothing
}

// The layer does not kern yet, but stb_truetype's kerning walks the first
// horizontal subtable's pairs; a font whose pairs run out of the file is damaged.
bool FontWalk::Kern() {
    if (!kern_.present()) return true;
    if (bytes_.U16(kern_.offset + 2) < 1 || bytes_.U16(kern_.offset + 8) != 1) return bytes_.ok();
    return bytes_.Skip(kern_.offset + 18, 6 * static_cast<int64_t>(bytes_.U16(kern_.offset + 10)));
}

bool FontWalk::HMetrics(int glyph) {
    const int longMetrics = static_cast<int>(bytes_.U16(hhea_.offset + 34));
    if (glyph < longMetrics) return bytes_.Skip(hmtx_.offset + 4u * static_cast<uint32_t>(glyph), 4);
    bytes_.Skip(hmtx_.offset + 4u * static_cast<uint32_t>(longMetrics - 1), 2);
    return bytes_.Skip(hmtx_.offset + 4u * static_cast<uint32_t>(longMetrics) +
                           2u * static_cast<uint32_t>(glyph - longMetrics),
                       2);
}

// Where a glyph's outline starts in the file, or -1 for none.
int FontWalk::GlyfOffset(int glyph) {
    if (glyph >= numGlyphs_ || locFormat_ >= 2) return -1;
    uint32_t g1 = 0, g2 = 0;
    const uint32_t index = static_cast<uint32_t>(glyph);
    if (locFormat_ == 0) {
        g1 = glyf_.offset + bytes_.U16(loca_.offset + index * 2) * 2;
        g2 = glyf_.offset + bytes_.U16(loca_.offset + index * 2 + 2) * 2;
    } else {
        g1 = glyf_.offset + bytes_.U32(loca_.offset + index * 4);
        g2 = glyf_.offset + bytes_.U32(loca_.offset + index * 4 + 4);
    }
    // A far offset turns negative, as in stb_truetype: no outline.
    return g1 == g2 ? -1 : static_cast<int>(g1);
}

bool FontWalk::SimpleOutline(int64_t g, int contours, long *points) {
    const int64_t ends = g + 10;
    int previous = -1;
    for (int c = 0; c < contours; ++c) {
        const int end = static_cast<int>(bytes_.U16(ends + 2 * c));
        if (end <= previous) return Fail("glyph contours out of order");
        previous = end;
    }
    const int n = previous + 1;
    int64_t at = ends + 2 * contours;
    at += 2 + bytes_.U16(at);  // skip the instructions
    std::vector<unsigned char> flags(static_cast<size_t>(n));
    int64_t coordinateBytes = 0;
    for (int i = 0, repeat = 0; i < n && bytes_.ok(); ++i) {
        if (repeat == 0) {
            flags[i] = static_cast<unsigned char>(bytes_.U8(at++));
            if (flags[i] & 8) repeat = static_cast<int>(bytes_.U8(at++));
        } else {
            flags[i] = flags[i - 1];
            --repeat;
        }
        coordinateBytes += (flags[i] & 2) ? 1 : (flags[i] & 16) ? 0 : 2;
        coordinateBytes += (flags[i] & 4) ? 1 : (flags[i] & 32) ? 0 : 2;
    }
    if (!bytes_.Skip(at, coordinateBytes)) return Fail("glyph outline runs past the end of the file");
    // stb_truetype peeks at the point after a contour that starts off the
    // curve; after the last point there is none.
    const int lastStart = contours > 1 ? static_cast<int>(bytes_.U16(ends + 2 * (contours - 2))) + 1 : 0;
    if (lastStart == n - 1 && !(flags[n - 1] & 1)) return Fail("glyph ends on a lone off-curve point");
    *points += n + 2L * contours;
    return true;
}

// A glyph and, for a composite, every glyph it is built from.
bool FontWalk::Outline(int glyph, int depth, long *points, int *visits) {
    if (++*visits > RLSDL_TTF_MAX_COMPONENT_VISITS) return Fail("composite glyph has too many parts");
    const int g = GlyfOffset(glyph);
    if (!bytes_.ok()) return Fail("glyph index runs past the end of the file");
    if (g < 0) return true;
    const int contours = bytes_.S16(g);
    if (contours > 0 && !SimpleOutline(g, contours, points)) return false;
    if (contours < 0) {
        if (depth >= RLSDL_TTF_MAX_COMPONENT_DEPTH) return Fail("composite glyphs nest too deep or loop");
        int64_t at = g + 10;
        for (bool more = true; more && bytes_.ok();) {
            const unsigned flags = bytes_.U16(at), part = bytes_.U16(at + 2);
            at += 4;
            if (flags & 2) at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (!bytes_.Skip(at - 4, 4)) break;
            if (!Outline(static_cast<int>(part), depth + 1, points, visits)) return false;
            more = (flags & 0x20) != 0;
        }
    }
    if (!bytes_.ok()) return Fail("glyph outline runs past the end of the file");
    if (*points > RLSDL_TTF_MAX_OUTLINE_POINTS) return Fail("glyph outline is too large");
    return true;
}

// One CFF INDEX at the cursor: its count, offset size, offsets and data all inside `b`.
bool FontWalk::CffIndex(stbtt__buf *b, stbtt__buf *index) {
    stbtt__buf probe = *b;
    if (probe.size - probe.cursor < 2) return false;
    const int count = stbtt__buf_get16(&probe);
    if (count != 0) {
        if (probe.size - probe.cursor < 1) return false;
        const int offsize = stbtt__buf_get8(&probe);
        if (offsize < 1 || offsize > 4) return false;
        if (static_cast<int64_t>(count + 1) * offsize > probe.size - probe.cursor) return false;
        stbtt__buf_skip(&probe, offsize * count);
        const uint32_t last = stbtt__buf_get(&probe, offsize);
        if (last < 1 || last - 1 > static_cast<uint32_t>(probe.size - probe.cursor)) return false;
    }
    *index = stbtt__cff_get_index(b);
    return true;
}

// What stbtt_InitFont reads of the CFF table, bounded by the table this time.
bool FontWalk::Cff() {
    stbtt__buf b = stbtt__new_buf(bytes_.data() + cff_.offset, cff_.length);
    stbtt__buf ignored, topIndex, topDict, privateDict;
    if (b.size < 4) return false;
    stbtt__buf_skip(&b, 2);
    const int header = stbtt__buf_get8(&b);
    if (header > b.size) return false;
    stbtt__buf_seek(&b, header);
    if (!CffIndex(&b, &ignored) || !CffIndex(&b, &topIndex)) return false;
    topDict = stbtt__cff_index_get(topIndex, 0);
    if (!CffIndex(&b, &ignored) || !CffIndex(&b, &ignored)) return false;  // strings, global subroutines
    stbtt_uint32 charstrings = 0, fdarray = 0, privateAt[2] = {0, 0}, subrs = 0;
    const uint32_t size = static_cast<uint32_t>(b.size);
    stbtt__dict_get_ints(&topDict, 17, 1, &charstrings);
    stbtt__dict_get_ints(&topDict, 0x100 | 36, 1, &fdarray);
    stbtt__dict_get_ints(&topDict, 0x100 | 37, 1, &fdselectOffset_);
    stbtt__dict_get_ints(&topDict, 18, 2, privateAt);
    if (privateAt[0] != 0 && privateAt[1] != 0) {
        if (privateAt[1] > size || privateAt[0] > size - privateAt[1]) return false;
        privateDict = stbtt__buf_range(&b, static_cast<int>(privateAt[1]), static_cast<int>(privateAt[0]));
        stbtt__dict_get_ints(&privateDict, 19, 1, &subrs);
        if (subrs != 0) {
            if (subrs >= size - privateAt[1]) return false;
            stbtt__buf_seek(&b, static_cast<int>(privateAt[1] + subrs));
            if (!CffIndex(&b, &ignored)) return false;
        }
    }
    if (fdarray != 0 && fdselectOffset_ != 0) {
        if (fdarray >= size || fdselectOffset_ >= size) return false;
        stbtt__buf_seek(&b, static_cast<int>(fdarray));
        if (!CffIndex(&b, &ignored)) return false;
    }
    if (charstrings == 0) return true;  // stbtt_InitFont refuses it
    if (charstrings >= size) return false;
    stbtt__buf_seek(&b, static_cast<int>(charstrings));
    return CffIndex(&b, &ignored);
}

// stbtt__run_charstring's control flow (operands, subroutine calls and
// returns, hint masks) without the drawing, counting the steps it takes: ten
// levels of subroutines that each call the next many times would otherwise
// run for ever. Where this walk goes on but stb_truetype stops (a drawing
// operator short of operands), the walk only counts more than stb will run.
bool FontWalk::Charstring(const stbtt_fontinfo &info, int glyph) {
    int sp = 0, maskbits = 0, depth = 0;
    bool inHeader = true, haveSubrs = false;
    float s[48];
    stbtt__buf callers[10], subrs = info.subrs;
    stbtt__buf b = stbtt__cff_index_get(info.charstrings, glyph);
    for (long steps = 0; b.cursor < b.size; ++steps) {
        if (steps > RLSDL_TTF_MAX_CHARSTRING_STEPS) return Fail("CFF glyph program runs too long");
        bool clear = true;
        const int b0 = stbtt__buf_get8(&b);
        switch (b0) {
            case 0x13:  // hintmask, cntrmask
            case 0x14:
                if (inHeader) maskbits += sp / 2;
                inHeader = false;
                stbtt__buf_skip(&b, (maskbits + 7) / 8);
                break;
            case 0x01:  // stem hints
            case 0x03:
            case 0x12:
            case 0x17:
                maskbits += sp / 2;
                break;
            case 0x15:  // moves
            case 0x04:
            case 0x16:
                inHeader = false;
                break;
            case 0x0A:  // callsubr
                if (!haveSubrs) {
                    if (info.fdselect.size) subrs = stbtt__cid_get_glyph_subrs(&info, glyph);
                    haveSubrs = true;
                }
                [[fallthrough]];
            case 0x1D: {  // callgsubr
                if (sp < 1 || depth >= 10) return true;
                const int v = static_cast<int>(s[--sp]);
                callers[depth++] = b;
                b = stbtt__get_subr(b0 == 0x0A ? subrs : info.gsubrs, v);
                if (b.size == 0) return true;
                clear = false;
                break;
            }
            case 0x0B:  // return
                if (depth <= 0) return true;
                b = callers[--depth];
                clear = false;
                break;
            case 0x0E:
                return true;  // endchar
            case 0x0C: {      // flex family, or stb_truetype stops
                const int b1 = stbtt__buf_get8(&b);
                if (b1 < 0x22 || b1 > 0x25) return true;
                break;
            }
            case 0x05:
            case 0x06:
            case 0x07:
            case 0x08:
            case 0x18:
            case 0x19:  // lines and curves
            case 0x1A:
            case 0x1B:
            case 0x1E:
            case 0x1F:
                break;
            default: {
                if (b0 != 255 && b0 != 28 && b0 < 32) return true;  // reserved: stb_truetype stops
                float f = 0;
                if (b0 == 255) {
                    f = static_cast<float>(static_cast<stbtt_int32>(stbtt__buf_get32(&b))) / 0x10000;
                } else {
                    stbtt__buf_skip(&b, -1);
                    f = static_cast<float>(static_cast<stbtt_int16>(stbtt__cff_int(&b)));
                }
                if (sp >= 48) return true;
                s[sp++] = f;
                clear = false;
                break;
            }
        }
        if (clear) sp = 0;
    }
    return true;
}

// With every read known to stay inside the file, ask stb_truetype itself how
// big the glyph's bitmap and advance will be: a damaged box or line height
// can make one glyph gigabytes wide. Outline points outside the glyph's box
// would be rasterised outside its bitmap.
bool FontWalk::Sizes(const stbtt_fontinfo &info, int glyph, int pixelHeight) {
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    const long limit = 4L * pixelHeight + 16;  // real glyphs stay well inside a few line heights
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, nullptr);
    // hmtx advances are unsigned 16-bit; stb_truetype reads them signed, so
    // one of 32768 units or more comes back negative and text would run backwards.
    if (advance < 0 || static_cast<long>(advance * scale) > limit) return Fail("glyph advance out of range");
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const long width = static_cast<long>(x1) - x0, height = static_cast<long>(y1) - y0;
    if (width < 0 || height < 0 || width > limit || height > limit) return Fail("glyph box out of range");
    if (!stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1)) return true;
    stbtt_vertex *vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    bool inside = true;
    auto within = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    for (int i = 0; i < count && inside; ++i) {
        const stbtt_vertex &v = vertices[i];
        inside = within(v.x, v.y) && (v.type == STBTT_vmove || v.type == STBTT_vline || within(v.cx, v.cy)) &&
                 (v.type != STBTT_vcubic || within(v.cx1, v.cy1));
    }
    stbtt_FreeShape(&info, vertices);
    return inside || Fail("glyph outline lies outside its box");
}

bool FontWalk::Open(const std::vector<int> &codepoints, int pixelHeight, stbtt_fontinfo *info) {
    start_ = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (!Directory()) return Fail("file is damaged or not a TrueType/OpenType font");
    cmap_ = Find("cmap"), head_ = Find("head"), hhea_ = Find("hhea"), hmtx_ = Find("hmtx");
    maxp_ = Find("maxp"), loca_ = Find("loca"), glyf_ = Find("glyf"), cff_ = Find("CFF "),
    kern_ = Find("kern");
    if (!cmap_.present() || !head_.present() || !hhea_.present() || !hmtx_.present() ||
        (glyf_.present() ? !loca_.present() : !cff_.present())) {
        return Fail("file is not a usable TrueType/OpenType font");
    }
    locFormat_ = static_cast<int>(bytes_.U16(head_.offset + 50));
    numGlyphs_ = maxp_.present() ? static_cast<int>(bytes_.U16(maxp_.offset + 4)) : 0xffff;
    const int ascent = bytes_.S16(hhea_.offset + 4), descent = bytes_.S16(hhea_.offset + 6);
    bytes_.U16(hhea_.offset + 8);  // line gap
    if (!Cmap() || !Kern() || !bytes_.ok()) return Fail("font tables run past the end of the file");
    if (indexMap_ == 0) return Fail("font has no Unicode character map");
    if (ascent <= descent) return Fail("font has no line height");
    if (!glyf_.present() && !Cff()) return Fail("CFF table is damaged");
    if (stbtt_InitFont(info, const_cast<unsigned char *>(bytes_.data()), start_) == 0) {
        return Fail("file is not a usable TrueType/OpenType font");
    }
    if (info->cff.size != 0) {  // from here on stb_truetype reads the CFF table within its real length
        info->cff.size = static_cast<int>(cff_.length);
        if (info->fdselect.size != 0) {
            info->fdselect = stbtt__buf_range(&info->cff, static_cast<int>(fdselectOffset_),
                                              static_cast<int>(cff_.length - fdselectOffset_));
        }
    }
    for (int cp : codepoints) {
        const int glyph = Lookup(cp);
        if (!bytes_.ok()) return Fail("character map runs past the end of the file");
        if (glyph < 0 || glyph > 0xffff) return Fail("character map points past the glyphs");
        if (!HMetrics(glyph)) return Fail("horizontal metrics run past the end of the file");
        long points = 0;
        int visits = 0;
        if (info->cff.size == 0 ? !Outline(glyph, 0, &points, &visits) : !Charstring(*info, glyph))
            return false;
        if (!Sizes(*info, glyph, pixelHeight)) return false;
    }
    return true;
}

}  // namespace

namespace rlsdl {

bool OpenCheckedFont(const std::vector<unsigned char> &data, const std::vector<int> &codepoints,
                     int pixelHeight, stbtt_fontinfo *info, std::string *why) {
    return FontWalk(data, why).Open(codepoints, pixelHeight, info);
}

}  // namespace rlsdl
