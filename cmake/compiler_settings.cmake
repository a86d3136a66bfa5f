# SPDX-License-Identifier: MIT
# The language and the warnings of every part of the project: the program and its tests, the
# synthesizer when make-tune builds it on its own, and the web build. DEFAULT_BUILD_TYPE applies
# when the configuration names none.
macro(velkor_compiler_settings DEFAULT_BUILD_TYPE)
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE ${DEFAULT_BUILD_TYPE})
  endif()
  option(VELKOR_WERROR "Treat warnings as errors" OFF)
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(VELKOR_WERROR)
    add_compile_options(-Werror)
  endif()
endmacro()
