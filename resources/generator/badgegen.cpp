// Draws the baud-rate badge bitmap and the program icon, pixel by pixel, and
// writes them as a 16-colour BMP and a two-image ICO.  The output is checked in
// next to the resource script; the build runs this program with --check to make
// sure the files there are exactly what it draws.
//
//   badgegen OUTDIR           write OUTDIR/badges.bmp and OUTDIR/zolk.ico
//   badgegen --check DIR      compare DIR/badges.bmp and DIR/zolk.ico, exit 1 on a difference
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The standard 16-colour palette, in the order Windows numbers it.
enum Colour : uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};
constexpr uint8_t kPalette[16][3] = {  // R, G, B
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// A picture of palette indices plus a transparency flag per pixel.
struct Canvas {
    int width, height;
    std::vector<uint8_t> colour;
    std::vector<bool> opaque;
    Canvas(int w, int h) : width(w), height(h), colour(size_t(w) * h, Black), opaque(size_t(w) * h, false) {}
    void Set(int x, int y, uint8_t c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        colour[size_t(y) * width + x] = c;
        opaque[size_t(y) * width + x] = true;
    }
    uint8_t At(int x, int y) const { return colour[size_t(y) * width + x]; }
    bool Opaque(int x, int y) const { return opaque[size_t(y) * width + x]; }
};

// ---- The tiny pixel font: digits five rows high, three columns wide except the
// '1', a single stroke, so that "115.2" fits on the 16-pixel plate.  A blank
// column separates every two characters; the point is one pixel on the baseline.

struct Glyph {
    char ch;
    int width;
    const char* rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'0', 3, {"###", "#.#", "#.#", "#.#", "###"}}, {'1', 1, {"#", "#", "#", "#", "#"}},
    {'.', 1, {".", ".", ".", ".", "#"}},           {'2', 3, {"###", "..#", "###", "#..", "###"}},
    {'3', 3, {"###", "..#", ".##", "..#", "###"}}, {'4', 3, {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', 3, {"###", "#..", "###", "..#", "###"}}, {'6', 3, {"###", "#..", "###", "#.#", "###"}},
    {'7', 3, {"###", "..#", ".#.", ".#.", ".#."}}, {'8', 3, {"###", "#.#", "###", "#.#", "###"}},
    {'9', 3, {"###", "#.#", "###", "..#", "###"}},
};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return &g;
    return nullptr;
}

int LabelWidth(const char* text) {
    int w = 0;
    for (const char* p = text; *p; ++p) w += FindGlyph(*p)->width + (p != text ? 1 : 0);
    return w;
}

void DrawLabel(Canvas& c, int x, int y, const char* text, uint8_t ink) {
    for (const char* p = text; *p; ++p) {
        if (p != text) x += 1;
        const Glyph* g = FindGlyph(*p);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < g->width; ++col)
                if (g->rows[row][col] == '#') c.Set(x + col, y + row, ink);
        x += g->width;
    }
}

// ---- The badges: a yellow plate with a white highlight along its top and a
// dark rounded border, the rate in thousands written on it.

constexpr const char* kBadgeLabels[12] = {"110", "300",  "600",  "1.2",  "2.4",  "4.8",
                                          "9.6", "14.4", "19.2", "38.4", "57.6", "115.2"};

void DrawBadge(Canvas& c, int left, const char* label) {
    const int top = 2, bottom = 13, right = left + 15;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            bool cornerX = x == left || x == right;
            bool cornerY = y == top || y == bottom;
            if (cornerX && cornerY) continue;  // rounded corners stay transparent
            uint8_t colour = Yellow;
            if (cornerX || cornerY)
                colour = Black;
            else if (y == top + 1)
                colour = White;
            c.Set(x, y, colour);
        }
    }
    int width = LabelWidth(label);
    int x = left + 1 + (14 - width + 1) / 2;
    DrawLabel(c, x, top + 4, label, Black);
}

// The bitmap: badges in rows 0-15, each badge's mask under it in rows 16-31
// (black where the badge is opaque, white where the background shows).  A
// transparent pixel of a badge is black so that OR-ing it changes nothing.
Canvas DrawBadgeSheet() {
    Canvas badges(192, 16);
    for (int k = 0; k < 12; ++k) DrawBadge(badges, 16 * k, kBadgeLabels[k]);
    Canvas sheet(192, 32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 192; ++x) {
            bool opaque = badges.Opaque(x, y);
            sheet.Set(x, y, opaque ? badges.At(x, y) : uint8_t(Black));
            sheet.Set(x, y + 16, opaque ? Black : White);
        }
    }
    return sheet;
}

// ---- The icon: a rotary dial, yellow with a dark rim, ten white finger holes
// and a white centre plate.

struct Disc {
    double cx, cy, r;
    double Dist(int x, int y) const { return std::hypot(x + 0.5 - cx, y + 0.5 - cy); }
};

Canvas DrawIcon(bool colour) {
    Canvas c(32, 32);
    const Disc dial{16, 16, 15.5};
    const Disc centre{16, 16, 5.5};
    std::vector<Disc> holes;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 10; ++i) {
        // The holes run from the upper right round to the bottom, leaving the
        // finger stop's gap at the lower right.
        double angle = (-60.0 - 30.0 * i) * pi / 180.0;
        holes.push_back({16 + 10.2 * std::cos(angle), 16 - 10.2 * std::sin(angle), 2.9});
    }
    const uint8_t face = colour ? Yellow : White;
    const uint8_t hole = White;
    const uint8_t rim = colour ? Navy : Black;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            double d = dial.Dist(x, y);
            if (d > dial.r) continue;
            uint8_t px = d > dial.r - 1.3 ? rim : face;
            for (const Disc& h : holes) {
                double dh = h.Dist(x, y);
                if (dh <= h.r) px = dh > h.r - 1.0 ? uint8_t(Black) : hole;
            }
            double dc = centre.Dist(x, y);
            if (dc <= centre.r) px = dc > centre.r - 1.0 ? uint8_t(Black) : uint8_t(White);
            c.Set(x, y, px);
        }
    }
    // The finger stop: a short bar at the lower right.
    for (int i = 0; i < 4; ++i) {
        c.Set(23 + i, 21 + i, colour ? Maroon : Black);
        c.Set(24 + i, 21 + i, colour ? Maroon : Black);
    }
    // A "1" in the centre plate.
    const Glyph* one = FindGlyph('1');
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < one->width; ++col)
            if (one->rows[row][col] == '#') c.Set(15 + col, 14 + row, Black);
    return c;
}

// ---- File writers (little-endian, as the formats require).

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageSize, int colours) {
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, uint32_t(colours));
    Put32(out, 0);
}

void PutPalette16(std::vector<uint8_t>& out) {
    for (const auto& p : kPalette) {
        out.push_back(p[2]);
        out.push_back(p[1]);
        out.push_back(p[0]);
        out.push_back(0);
    }
}

int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Pixel rows bottom-up, each padded to four bytes.
void PutPixels4(std::vector<uint8_t>& out, const Canvas& c) {
    int stride = RowBytes(c.width, 4);
    for (int y = c.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(stride), 0);
        for (int x = 0; x < c.width; ++x) row[size_t(x / 2)] |= uint8_t(c.At(x, y) << (x % 2 ? 0 : 4));
        out.insert(out.end(), row.begin(), row.end());
    }
}

// One bit per pixel, set where `bit(x, y)` is true.
template <typename F>
void PutPixels1(std::vector<uint8_t>& out, int width, int height, F bit) {
    int stride = RowBytes(width, 1);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(stride), 0);
        for (int x = 0; x < width; ++x)
            if (bit(x, y)) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<uint8_t> MakeBmp(const Canvas& c) {
    uint32_t imageSize = uint32_t(RowBytes(c.width, 4) * c.height);
    uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    PutInfoHeader(out, c.width, c.height, 4, imageSize, 16);
    PutPalette16(out);
    PutPixels4(out, c);
    return out;
}

// An icon image: header with doubled height, palette, colour bits, AND mask.
std::vector<uint8_t> MakeIconImage(const Canvas& c, int bits) {
    std::vector<uint8_t> out;
    int xorSize = RowBytes(c.width, bits) * c.height;
    int andSize = RowBytes(c.width, 1) * c.height;
    PutInfoHeader(out, c.width, c.height * 2, bits, uint32_t(xorSize + andSize), 0);
    if (bits == 4) {
        PutPalette16(out);
        PutPixels4(out, c);
    } else {
        const uint8_t mono[2][4] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        for (const auto& p : mono) out.insert(out.end(), p, p + 4);
        PutPixels1(out, c.width, c.height, [&](int x, int y) { return c.Opaque(x, y) && c.At(x, y) == White; });
    }
    PutPixels1(out, c.width, c.height, [&](int x, int y) { return !c.Opaque(x, y); });
    return out;
}

std::vector<uint8_t> MakeIco() {
    std::vector<uint8_t> images[2] = {MakeIconImage(DrawIcon(false), 1), MakeIconImage(DrawIcon(true), 4)};
    const int bits[2] = {1, 4};
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, 2);
    uint32_t offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        out.push_back(32);
        out.push_back(32);
        out.push_back(uint8_t(bits[i] == 4 ? 16 : 2));
        out.push_back(0);
        Put16(out, 1);
        Put16(out, uint32_t(bits[i]));
        Put32(out, uint32_t(images[i].size()));
        Put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& img : images) out.insert(out.end(), img.begin(), img.end());
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

bool SameAsFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> have((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (have != bytes) {
        std::fprintf(stderr, "%s: differs from what the generator draws; run badgegen on resources/\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (!check && argc != 2) {
        std::fprintf(stderr, "usage: badgegen OUTDIR | badgegen --check DIR\n");
        return 2;
    }
    std::string dir = argv[argc - 1];
    const std::vector<uint8_t> bmp = MakeBmp(DrawBadgeSheet());
    const std::vector<uint8_t> ico = MakeIco();
    if (check) {
        bool ok = SameAsFile(dir + "/badges.bmp", bmp);
        ok = SameAsFile(dir + "/zolk.ico", ico) && ok;
        return ok ? 0 : 1;
    }
    bool ok = WriteFile(dir + "/badges.bmp", bmp) && WriteFile(dir + "/zolk.ico", ico);
    if (!ok) std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
