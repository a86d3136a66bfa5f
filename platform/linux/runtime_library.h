// SPDX-License-Identifier: MIT
// A system library whose functions are found at run time (SDL's loader), as SDL finds those of the
// display and the sound: a build needs only the library's headers, the program names no such
// library among the ones it needs (the portable folder runs with glibc's alone), and where the
// library is missing, Missing says why and every function stays null. Never unloaded.
#pragma once

#include <SDL.h>

#include <string>

class TRuntimeLibrary {
 public:
  explicit TRuntimeLibrary(const char* Soname) : Handle_(SDL_LoadObject(Soname)) {
    if (!Handle_) Missing_ = SDL_GetError();
  }

  template <class TFunction>
  void Find(const char* Name, TFunction& Function) {
    Function = Handle_ ? reinterpret_cast<TFunction>(SDL_LoadFunction(Handle_, Name)) : nullptr;
    if (!Function && Missing_.empty()) Missing_ = SDL_GetError();
  }

  // The first library or function that could not be found, as SDL said; empty when all were.
  const std::string& Missing() const { return Missing_; }

 private:
  void* Handle_;
  std::string Missing_;
};
