/*
 * Opens fonts through SDL_ttf, keeps them in one map for the whole process, and renders single
 * glyphs from them as alpha masks or RGBA pixels. The map owns the fonts: callers borrow the
 * pointer from FontCache::Get and must not close it or use it after CloseAll. The render functions
 * copy the pixels out and free their surfaces, so their results outlive the font.
 */
#include "content/art/FontCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace art {
namespace {

// unique_ptr does not call this for null, so entries for missing fonts need no special care.
struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using FontKey = std::tuple<std::string, int, int>;

std::map<FontKey, std::unique_ptr<TTF_Font, FontCloser>>& Fonts() {
  // Allocated and never deleted, so no destructor closes fonts at exit, when SDL_ttf may already
  // be shut down.
  static auto* fonts = new std::map<FontKey, std::unique_ptr<TTF_Font, FontCloser>>();
  return *fonts;
}

// The glyph as an RGBA32 surface, or null.
SDL_Surface* RenderRgba(TTF_Font* font, uint32_t codepoint) {
  if (!font || !TTF_GlyphIsProvided32(font, codepoint)) return nullptr;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  // RGBA32 fixes the byte order as R, G, B, A on every platform, so alpha is byte 3. The caller
  // frees the surface.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  return rgba;
}

}  // namespace

// With the variable set to /x, fonts/a.ttf becomes /x/a.ttf; unset or empty leaves the path alone.
std::string FontPath(const std::string& path) {
  const char* dir = std::getenv("PAIRLINK_FONT_DIR");
  if (!dir || !*dir) return path;
  return (std::filesystem::path(dir) / std::filesystem::path(path).filename()).string();
}

TTF_Font* FontCache::Get(const std::string& path, int size, int outline) {
  auto& fonts = Fonts();
  FontKey key{path, size, outline};
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second.get();
  // A failed start is not remembered, so the next call tries again.
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font* font = TTF_OpenFont(FontPath(path).c_str(), size);
  // The outline is a setting of the open font itself, which is why it is part of the key.
  if (font && outline > 0) TTF_SetFontOutline(font, outline);
  // A missing font is remembered too, so it is looked for only once.
  fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
  return font;
}

void FontCache::CloseAll() {
  // Fonts must be closed before SDL_ttf shuts down. A later Get starts it again and reopens what
  // it needs.
  Fonts().clear();
  if (TTF_WasInit()) TTF_Quit();
}

// On false, out is left untouched.
bool RenderGlyphMask(TTF_Font* font, uint32_t codepoint, GlyphMask* out) {
  int minx, maxx, miny, maxy, advance;
  if (!font || TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
    return false;
  }
  SDL_Surface* surface = RenderRgba(font, codepoint);
  if (!surface) return false;
  out->width = surface->w;
  out->height = surface->h;
  out->alpha.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      out->alpha[static_cast<size_t>(y) * surface->w + x] =
          pixels[y * surface->pitch + x * 4 + 3] / 255.0f;
    }
  }
  int outline = TTF_GetFontOutline(font);
  // SDL_ttf shifts a glyph that reaches left of its pen origin into the surface; an outline
  // adds its width on every side, and the outlined font reports an ascent two widths taller.
  out->penX = std::max(0, -minx) + outline;
  // For a plain ascent of 40 and outline 3, the font reports 46, and the baseline is 43: the
  // ascent plus the outline above it.
  out->baseline = TTF_FontAscent(font) - outline;
  out->minX = minx;
  out->maxX = maxx;
  out->advance = advance;
  SDL_FreeSurface(surface);
  return true;
}

// Rows are packed without the surface's padding. On an empty result, width and height are not set.
std::vector<uint8_t> RenderColourGlyph(TTF_Font* font, uint32_t codepoint, int* width,
                                       int* height) {
  SDL_Surface* surface = RenderRgba(font, codepoint);
  if (!surface) return {};
  *width = surface->w;
  *height = surface->h;
  std::vector<uint8_t> rgba(static_cast<size_t>(surface->w) * surface->h * 4);
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    std::copy_n(pixels + y * surface->pitch, surface->w * 4, rgba.data() + y * surface->w * 4);
  }
  SDL_FreeSurface(surface);
  return rgba;
}

}  // namespace art
