# The front ends of the virtual PC and the PNG pictures, included at the end of this folder's
# CMakeLists.txt.
#   kovra_png        indexed-colour PNG files and snapshots (libpng, no SDL): for tests and tools
#   kovra_front_ends the window (SDL2) and headless front ends, key scripts, front-end options
set(FRONT_END_DIR ${CMAKE_CURRENT_LIST_DIR})

find_package(PNG REQUIRED)

add_library(kovra_png STATIC
  ${FRONT_END_DIR}/png_image.cpp
  ${FRONT_END_DIR}/snapshot.cpp)
target_include_directories(kovra_png PUBLIC ${FRONT_END_DIR})
target_link_libraries(kovra_png PUBLIC PNG::PNG)
if(TARGET kovra_services)
  target_link_libraries(kovra_png PUBLIC kovra_services)
endif()

add_library(kovra_front_ends STATIC
  ${FRONT_END_DIR}/key_script.cpp
  ${FRONT_END_DIR}/front_end_headless.cpp
  ${FRONT_END_DIR}/front_end_window.cpp
  ${FRONT_END_DIR}/front_end_options.cpp)
target_include_directories(kovra_front_ends PUBLIC ${FRONT_END_DIR})
target_link_libraries(kovra_front_ends PUBLIC kovra_png)
# Without SDL2 the program still builds; it then always runs headless.
find_package(SDL2 CONFIG QUIET)
if(TARGET SDL2::SDL2)
  target_link_libraries(kovra_front_ends PRIVATE SDL2::SDL2)
  target_compile_definitions(kovra_front_ends PRIVATE KOVRA_WITH_SDL2=1)
else()
  message(STATUS "SDL2 not found: KOVRA is built without its window front end")
endif()
