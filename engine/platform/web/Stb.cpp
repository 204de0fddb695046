// The native build links Debian's libstb; the browser build compiles the parts it uses.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
// The browser build's sounds are Ogg Vorbis (engine/audio/AudioOgg.cpp).
#include <stb/stb_vorbis.h>
