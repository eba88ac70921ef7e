/*
 * Copies SDL's list of preferred locales into strings of our own, keeping its order.
 */
#include "platform/sdl/Locales.h"

#include <SDL.h>

namespace platform::sdl {

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> locales;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return locales;
  // An entry without a language ends the list; the country may be null.
  for (const SDL_Locale* l = list; l->language; ++l)
    locales.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : std::string()));
  SDL_free(list);
  return locales;
}

}  // namespace platform::sdl
