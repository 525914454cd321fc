#pragma once
// The screen drawing module: frames, symbols, legends on a Canvas.
#include "render/canvas.h"
#include "render/draw_frame.h"
#include "render/draw_legend.h"
#include "render/draw_symbols.h"
