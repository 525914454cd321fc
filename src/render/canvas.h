#pragma once
// The drawing surface that every screen diagram and legend is drawn on. It offers just
// what the drawing code uses: a pen, a brush, a font, lines, rectangles, ellipses,
// filled polygons and text. The windows implement it on a real image (QtCanvas); the
// tests implement it with a recorder whose text metrics are fixed (RecordingCanvas).
//
// Conventions, the same for every implementation:
// - Coordinates are whole pixels, origin at the top-left corner, y downwards.
// - Colours are 0x00BBGGRR integers: red in the lowest byte, blue in the third.
// - Rectangle and Ellipse take the corners (x1, y1) and (x2, y2) of the bounding box, the
//   right column x2 and the bottom row y2 excluded; the shape is filled with the brush
//   (unless the brush is clear) and outlined with the pen.
// - Polygon closes the outline from the last point back to the first, fills it with the
//   brush (unless clear) and outlines it with the pen.
// - MoveTo sets the pen position; LineTo draws to a point with the pen and moves the pen
//   position there. The end pixel of a line is not drawn.
// - TextOut writes the text in black in the current font with its top-left corner at
//   (x, y); the box of its width and height behind it is painted with the brush colour
//   when the brush is solid and left as it is when the brush is clear.
// - Font sizes are points; a point is 96/72 of a pixel.
// - Text is single-byte (Windows-1252).
// - Image paints a picture of width x height colours, row by row from the top, over the
//   box (x1, y1)-(x2, y2) (x2 and y2 excluded); a colour of kTransparent leaves what is
//   under it. The pen, brush and font stay as they were.
#include <span>
#include <string_view>

namespace geo {

inline constexpr int kColourBlack = 0x000000;
inline constexpr int kColourWhite = 0xFFFFFF;
inline constexpr int kTransparent = -1;  // an image pixel that paints nothing

enum class BrushStyle { solid, clear };

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPenColour(int colour) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColour(int colour) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
  virtual void SetFontName(std::string_view name) = 0;
  virtual void SetFontSize(int points) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(std::span<const PixelPoint> points) = 0;

  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // The default paints each run of equal pixels of a row as a rectangle, a canvas that
  // has images of its own paints the picture whole.
  virtual void Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours);
  // Size in pixels of text in the current font.
  virtual int TextWidth(std::string_view text) const = 0;
  virtual int TextHeight(std::string_view text) const = 0;

 protected:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  Canvas& operator=(const Canvas&) = default;
};

}  // namespace geo
