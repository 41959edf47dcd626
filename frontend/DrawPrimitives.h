#pragma once
// Small filled shapes on an SDL renderer, all through SDL_RenderGeometry so they blend the same
// way on a window and on a software surface.

#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace frontend {

SDL_Color toSdlColor(engine::Color c);

// A quad given by its corners in order around it, with optional texture coordinates.
void fillQuad(SDL_Renderer* r, const SDL_FPoint (&corners)[4], SDL_Color color, SDL_Texture* texture = nullptr,
              const SDL_FPoint (*uv)[4] = nullptr);
void fillRect(SDL_Renderer* r, SDL_FRect rect, SDL_Color color);
void outlineRect(SDL_Renderer* r, SDL_FRect rect, float thickness, SDL_Color color);
void fillEllipse(SDL_Renderer* r, SDL_FPoint centre, float rx, float ry, SDL_Color color);
void ringEllipse(SDL_Renderer* r, SDL_FPoint centre, float rx, float ry, float thickness, SDL_Color color);
// A segment as a strip `width` pixels wide.
void thickLine(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, float width, SDL_Color color);
// A pie of `rect` from its top, clockwise, over `share` of the turn; textured when given.
void fillPie(SDL_Renderer* r, SDL_FRect rect, float share, SDL_Color color, SDL_Texture* texture = nullptr);

}  // namespace frontend
