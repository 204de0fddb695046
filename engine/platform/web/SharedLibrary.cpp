// The browser build links everything in (a page cannot load libraries): a library "opened" here
// is one of those linked, and its functions are found in a table by name.
#include "engine/platform/SharedLibrary.h"

#include <SDL2/SDL_mixer.h>

#include <cstring>

namespace engine {
namespace {

struct Function {
  const char* name;
  void* address;
};

#define PAIRLINK_FN(f) \
  { #f, reinterpret_cast < void*>(&f) }
const Function kMixer[] = {
    PAIRLINK_FN(Mix_OpenAudio),      PAIRLINK_FN(Mix_CloseAudio),
    PAIRLINK_FN(Mix_QuerySpec),      PAIRLINK_FN(Mix_AllocateChannels),
    PAIRLINK_FN(Mix_QuickLoad_RAW),  PAIRLINK_FN(Mix_LoadWAV_RW),
    PAIRLINK_FN(Mix_FreeChunk),      PAIRLINK_FN(Mix_PlayChannelTimed),
    PAIRLINK_FN(Mix_Playing),        PAIRLINK_FN(Mix_Volume),
    PAIRLINK_FN(Mix_Pause),          PAIRLINK_FN(Mix_Paused),
    PAIRLINK_FN(Mix_Resume),         PAIRLINK_FN(Mix_HaltChannel),
    PAIRLINK_FN(Mix_RegisterEffect),
};
#undef PAIRLINK_FN

}  // namespace

SharedLibrary::SharedLibrary(const char* file) : file_(file) {
  if (std::strncmp(file, "libSDL2_mixer", 13) == 0)
    handle_ = const_cast<Function*>(kMixer);
  else
    error_ = file_ + " is not part of the browser build";
}

void* SharedLibrary::Symbol(const char* name) {
  if (handle_)
    for (const Function& f : kMixer)
      if (std::strcmp(f.name, name) == 0) return f.address;
  if (error_.empty()) error_ = file_ + " has no " + name;
  return nullptr;
}

}  // namespace engine
