// Draws the program's pictures: the application icon (Kavrel.ico, several sizes, 32 bits
// with alpha) and the picture beside the lists (imgIcon.bmp, 64 x 64, 24 bits, on the
// key colour that makes it transparent). Not part of the build: the images it wrote are
// committed next to it. To draw them again, on the build machine:
//   g++ -std=c++17 -O2 -o /tmp/kavrel-art app/res/ArtGenerator.cpp && /tmp/kavrel-art app/res
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

Rgba Hex(unsigned AColour, double AAlpha = 1.0) {
  return {((AColour >> 16) & 0xFF) / 255.0, ((AColour >> 8) & 0xFF) / 255.0, (AColour & 0xFF) / 255.0, AAlpha};
}

// Paints ATop over ABottom.
Rgba Over(const Rgba& ABottom, const Rgba& ATop) {
  const double a = ATop.a + ABottom.a * (1 - ATop.a);
  if (a <= 0) return {};
  auto mix = [&](double t, double b) { return (t * ATop.a + b * ABottom.a * (1 - ATop.a)) / a; };
  return {mix(ATop.r, ABottom.r), mix(ATop.g, ABottom.g), mix(ATop.b, ABottom.b), a};
}

double Distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// Signed distance to a rounded square [m, 1-m] with corner radius r (negative inside).
double RoundedSquare(double x, double y, double m, double r) {
  const double half = 0.5 - m;
  const double qx = std::fabs(x - 0.5) - (half - r);
  const double qy = std::fabs(y - 0.5) - (half - r);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// Distance to an ellipse outline, good enough for thin strokes.
double EllipseOutline(double x, double y, double cx, double cy, double rx, double ry) {
  const double nx = (x - cx) / rx, ny = (y - cy) / ry;
  const double k = std::hypot(nx, ny);
  if (k == 0) return std::min(rx, ry);
  return std::fabs(k - 1) * std::min(rx, ry);
}

constexpr double kGlobeRadius = 0.30;
constexpr double kNodeRadius = 0.075;
const double kNodes[3][2] = {{0.5, 0.5 - kGlobeRadius},
                             {0.5 - kGlobeRadius * 0.866, 0.5 + kGlobeRadius * 0.5},
                             {0.5 + kGlobeRadius * 0.866, 0.5 + kGlobeRadius * 0.5}};

// The globe with its three nodes, at (x, y) in the unit square (y grows downwards).
// AHalo adds the soft light around the ring; the key-colour picture cannot carry it.
Rgba Globe(double x, double y, bool AHalo) {
  Rgba c;
  const double ring = std::fabs(Distance(x, y, 0.5, 0.5) - kGlobeRadius);
  if (AHalo) c = Over(c, Hex(0x4FC3F7, 0.45 * std::exp(-std::pow(ring / 0.07, 2))));
  const bool insideGlobe = Distance(x, y, 0.5, 0.5) < kGlobeRadius;
  if (insideGlobe) c = Over(c, Hex(0x0D3B57, 0.85));
  const double lines = std::min({std::fabs(y - 0.5) + (insideGlobe ? 0 : 1),
                                 EllipseOutline(x, y, 0.5, 0.5, 0.13, kGlobeRadius) + (insideGlobe ? 0 : 1),
                                 EllipseOutline(x, y, 0.5, 0.33, 0.255, 0.05) + (insideGlobe ? 0 : 1),
                                 EllipseOutline(x, y, 0.5, 0.67, 0.255, 0.05) + (insideGlobe ? 0 : 1)});
  if (lines < 0.018) c = Over(c, Hex(0x9BE3FF));
  if (ring < 0.03) c = Over(c, Hex(0x4FC3F7));
  for (const auto& n : kNodes) {
    const double d = Distance(x, y, n[0], n[1]);
    if (d < kNodeRadius) c = Over(c, Hex(d < kNodeRadius - 0.025 ? 0xFFB74D : 0xE65100));
  }
  return c;
}

Rgba IconScene(double x, double y) {
  Rgba c;
  const double tile = RoundedSquare(x, y, 0.03, 0.2);
  if (tile < 0) {
    const Rgba top = Hex(0x243B5E), bottom = Hex(0x121E33);
    c = {top.r + (bottom.r - top.r) * y, top.g + (bottom.g - top.g) * y, top.b + (bottom.b - top.b) * y, 1};
  }
  return Over(c, Globe(x, y, true));
}

// Renders AScene at ASize x ASize with 4 x 4 samples per pixel; rows top-down.
template <typename Scene>
std::vector<Rgba> Render(int ASize, Scene AScene) {
  std::vector<Rgba> pixels(static_cast<size_t>(ASize * ASize));
  constexpr int kSamples = 4;
  for (int py = 0; py < ASize; ++py)
    for (int px = 0; px < ASize; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba s = AScene((px + (sx + 0.5) / kSamples) / ASize, (py + (sy + 0.5) / kSamples) / ASize);
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
        }
      Rgba& p = pixels[static_cast<size_t>(py * ASize + px)];
      p.a = a / (kSamples * kSamples);
      if (a > 0) p.r = r / a, p.g = g / a, p.b = b / a;
    }
  return pixels;
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void InfoHeader(std::vector<uint8_t>& out, int AWidth, int AHeight, int ABits, unsigned AImageSize) {
  Put32(out, 40);
  Put32(out, static_cast<unsigned>(AWidth));
  Put32(out, static_cast<unsigned>(AHeight));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(ABits));
  Put32(out, 0);  // BI_RGB
  Put32(out, AImageSize);
  Put32(out, 2835), Put32(out, 2835), Put32(out, 0), Put32(out, 0);
}

// One icon image: 32-bit colour with alpha, bottom-up, then the 1-bit mask.
std::vector<uint8_t> IconImage(int ASize) {
  const std::vector<Rgba> pixels = Render(ASize, IconScene);
  const unsigned maskStride = static_cast<unsigned>(((ASize + 31) / 32) * 4);
  const unsigned colourBytes = static_cast<unsigned>(ASize * ASize * 4);
  std::vector<uint8_t> out;
  InfoHeader(out, ASize, ASize * 2, 32, colourBytes + maskStride * static_cast<unsigned>(ASize));
  for (int y = ASize - 1; y >= 0; --y)
    for (int x = 0; x < ASize; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y * ASize + x)];
      out.push_back(Byte(p.b)), out.push_back(Byte(p.g)), out.push_back(Byte(p.r)), out.push_back(Byte(p.a));
    }
  for (int y = ASize - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < ASize; ++x)
      if (Byte(pixels[static_cast<size_t>(y * ASize + x)].a) == 0) row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool WriteFile(const std::string& APath, const std::vector<uint8_t>& AData) {
  std::ofstream f(APath, std::ios::binary);
  f.write(reinterpret_cast<const char*>(AData.data()), static_cast<std::streamsize>(AData.size()));
  return static_cast<bool>(f);
}

bool WriteIcon(const std::string& APath) {
  const int sizes[] = {16, 24, 32, 48, 64};
  std::vector<std::vector<uint8_t>> images;
  for (int s : sizes) images.push_back(IconImage(s));
  std::vector<uint8_t> out;
  Put16(out, 0), Put16(out, 1), Put16(out, static_cast<unsigned>(images.size()));
  unsigned offset = static_cast<unsigned>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(sizes[i])), out.push_back(static_cast<uint8_t>(sizes[i]));
    out.push_back(0), out.push_back(0);
    Put16(out, 1), Put16(out, 32);
    Put32(out, static_cast<unsigned>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return WriteFile(APath, out);
}

// The 64 x 64 picture: hard edges on the key colour (magenta), which the lower-left
// pixel carries, so that drawing it transparent leaves no coloured fringe.
bool WritePicture(const std::string& APath) {
  constexpr int kSize = 64;
  const std::vector<Rgba> pixels = Render(kSize, [](double x, double y) { return Globe(x, y, false); });
  const Rgba key = Hex(0xFF00FF);
  std::vector<uint8_t> out;
  out.push_back('B'), out.push_back('M');
  const unsigned imageBytes = kSize * kSize * 3;
  Put32(out, 14 + 40 + imageBytes), Put32(out, 0), Put32(out, 14 + 40);
  InfoHeader(out, kSize, kSize, 24, imageBytes);
  for (int y = kSize - 1; y >= 0; --y)
    for (int x = 0; x < kSize; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y * kSize + x)];
      const Rgba& c = p.a >= 0.5 ? p : key;
      out.push_back(Byte(c.b)), out.push_back(Byte(c.g)), out.push_back(Byte(c.r));
    }
  return WriteFile(APath, out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  if (!WriteIcon(folder + "/Kavrel.ico") || !WritePicture(folder + "/imgIcon.bmp")) {
    std::fprintf(stderr, "cannot write the images to %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
