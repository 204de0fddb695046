#pragma once
// The browser build has no fonts: every picture with letters comes baked. The few SDL_ttf calls
// of the drawing code are answered as on a machine without the font files (no font opens).
#include <SDL2/SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TTF_Font TTF_Font;

int TTF_Init(void);
int TTF_WasInit(void);
void TTF_Quit(void);
TTF_Font* TTF_OpenFont(const char* file, int ptsize);
void TTF_CloseFont(TTF_Font* font);
void TTF_SetFontOutline(TTF_Font* font, int outline);
int TTF_GetFontOutline(const TTF_Font* font);
int TTF_FontAscent(const TTF_Font* font);
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch);
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy,
                       int* advance);
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color fg);

#ifdef __cplusplus
}
#endif
