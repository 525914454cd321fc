#pragma once
// The fields of a classification diagram on the screen: their outlines, the open lines
// and the names, drawn before the frame and the points so that both stand over them, and
// the key of the legend window.
namespace geo {

class Canvas;
struct PlotState;
struct DiagramUnderlay;

// Grey, so that the points and the frame stand out over the fields.
inline constexpr int kUnderlayGrey = 0x909090;

// The lines and names of underlay on plot's frame: the X-Y frame, or the triangle when
// triangle is set. Open lines are dashed. A field's name is written in lines centred at
// its label point where it fits the room of its field, its code otherwise.
void DrawUnderlay(const PlotState& plot, Canvas& canvas, const DiagramUnderlay& underlay, bool triangle);

// The key in the legend window from top down: the diagram's name, then each field's code
// and name, wrapped to width; a line that would pass bottom is left out. Returns the row
// below the last line written.
int DrawUnderlayKey(Canvas& canvas, const DiagramUnderlay& underlay, int top, int width, int bottom);

}  // namespace geo
