/*
 * Answers SDL_ttf calls with fixed results so that drawing code links without the library:
 * start-up succeeds, opening a font fails with an error set, and glyph lookups find nothing.
 */
#include <SDL2/SDL_ttf.h>

extern "C" {

int TTF_Init(void) { return 0; }
int TTF_WasInit(void) { return 1; }
void TTF_Quit(void) {}
TTF_Font* TTF_OpenFont(const char*, int) {
  SDL_SetError("no fonts in the browser build");
  return nullptr;
}
void TTF_CloseFont(TTF_Font*) {}
void TTF_SetFontOutline(TTF_Font*, int) {}
int TTF_GetFontOutline(const TTF_Font*) { return 0; }
int TTF_FontAscent(const TTF_Font*) { return 0; }
int TTF_GlyphIsProvided32(TTF_Font*, Uint32) { return 0; }
int TTF_GlyphMetrics32(TTF_Font*, Uint32, int*, int*, int*, int*, int*) { return -1; }
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font*, Uint32, SDL_Color) { return nullptr; }
}
