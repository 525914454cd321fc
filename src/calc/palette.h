#pragma once
// The sequential palettes of the density shading.
namespace geo::calc {

enum class Palette { viridis, cividis };

// The colour at t (0 the lowest, 1 the highest; clamped) as the canvas takes it,
// 0x00BBGGRR.
int PaletteColour(Palette palette, double t);

}  // namespace geo::calc
