#pragma once
// Whether two renderings of one figure agree: a PDF rendered by Ghostscript, an SVG by
// Qt's renderer, and the PNG of the same figure, compared as a reader would see them.
#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace geo::test {

inline bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

inline QImage Load(const std::filesystem::path& path) { return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32); }

// The PDF rendered by Ghostscript, antialiased as the PNG is, at dpi.
inline QImage RenderPdf(const std::filesystem::path& pdf, int dpi) {
  const std::filesystem::path png = pdf.string() + ".gs.png";
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -dTextAlphaBits=4 "
                              "-dGraphicsAlphaBits=4 -r" + std::to_string(dpi) + " -sOutputFile='" +
                              png.string() + "' '" + pdf.string() + "' > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return Load(png);
}

// The PDF rendered at four times dpi and brought down to dpi: Ghostscript's own pixel
// grid (its page height whole pixels, its strokes widened to touch whole pixels) then
// moves the picture by a small fraction of a pixel only, as a reader never sees.
inline QImage RenderPdfFinely(const std::filesystem::path& pdf, int dpi) {
  const QImage fine = RenderPdf(pdf, 4 * dpi);
  if (fine.isNull()) return fine;
  // Whole blocks of 4 x 4 pixels, so that the picture is brought down by exactly 4.
  const int w = fine.width() / 4, h = fine.height() / 4;
  return fine.copy(0, 0, 4 * w, 4 * h).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Each channel averaged over the 3 x 3 pixels around each pixel: what antialiasing and
// hinting place a pixel apart, the mean brings together.
inline std::vector<std::array<int, 3>> Blurred(const QImage& image, int w, int h) {
  std::vector<std::array<int, 3>> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::array<int, 3> sum{};
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          const QRgb c = image.pixel(xx, yy);
          sum[0] += qRed(c);
          sum[1] += qGreen(c);
          sum[2] += qBlue(c);
          ++n;
        }
      for (int& v : sum) v /= n;
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = sum;
    }
  return out;
}

struct Agreement {
  int inked = 0;      // pixels with ink in either image
  int differing = 0;  // of those, pixels whose colours stand apart
  int worstTile = 0;  // the largest difference of the mean colour of a tile
  double Share() const { return inked == 0 ? 1.0 : static_cast<double>(differing) / inked; }
  // Two renderings of one figure: antialiasing and the hinting of the glyphs set some
  // pixels apart, but few, and no patch of the image looks different (a symbol, a text
  // or a line that one of them lacks makes its tiles stand far apart).
  bool Agree() const { return inked > 2000 && Share() < 0.03 && worstTile <= 48; }
};

inline std::ostream& operator<<(std::ostream& out, const Agreement& a) {
  return out << a.differing << " of " << a.inked << " inked pixels differ; worst tile " << a.worstTile;
}

// Pixel for pixel over the two images: after the blur a pixel differs when a channel
// is more than 64 levels apart; the share is that of the inked pixels. And tile by tile
// (8 x 8 pixels, 0.7 mm at 300 dpi): the difference of the tiles' mean colours.
inline Agreement Compare(const QImage& a, const QImage& b) {
  const int w = std::min(a.width(), b.width());
  const int h = std::min(a.height(), b.height());
  const auto pa = Blurred(a, w, h), pb = Blurred(b, w, h);
  Agreement r;
  for (std::size_t i = 0; i < pa.size(); ++i) {
    const bool ink = std::min({pa[i][0], pa[i][1], pa[i][2], pb[i][0], pb[i][1], pb[i][2]}) < 200;
    if (!ink) continue;
    ++r.inked;
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa[i][c] - pb[i][c]));
    r.differing += d > 64;
  }
  constexpr int kTile = 8;
  for (int ty = 0; ty + kTile <= h; ty += kTile)
    for (int tx = 0; tx + kTile <= w; tx += kTile) {
      std::array<long, 3> sum{};
      for (int y = ty; y < ty + kTile; ++y)
        for (int x = tx; x < tx + kTile; ++x) {
          const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
          sum[0] += qRed(p) - qRed(q);
          sum[1] += qGreen(p) - qGreen(q);
          sum[2] += qBlue(p) - qBlue(q);
        }
      for (long v : sum) r.worstTile = std::max(r.worstTile, static_cast<int>(std::labs(v) / (kTile * kTile)));
    }
  return r;
}

}  // namespace geo::test
