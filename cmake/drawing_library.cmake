# SPDX-License-Identifier: MIT
# One folder of the drawing core or the frame layer as a static library: every .cpp of the folder,
# the project root as include root, and the libraries of the layers below it.
function(velkor_drawing_library NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${NAME} STATIC ${sources})
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
  target_include_directories(${NAME} PUBLIC ${root})
  target_link_libraries(${NAME} PUBLIC ${ARGN})
  # Spans and walkers are the hot loops; -O3 vectorizes the spans. No contraction into fused
  # multiply-adds: every real result must be the one the plain operations give, on any machine.
  # No errno from the maths library lets rounding to integers compile to one instruction.
  target_compile_options(${NAME} PRIVATE -O3 -ffp-contract=off -fno-math-errno)
endfunction()

# The layers every build shares (the program's and the web page's), lowest first.
macro(velkor_add_drawing_layers ROOT)
  foreach(layer raster font scene overlays frame)
    add_subdirectory(${ROOT}/${layer} ${CMAKE_BINARY_DIR}/${layer})
  endforeach()
endmacro()
