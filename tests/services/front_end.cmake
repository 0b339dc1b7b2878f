# Tests of the front ends and the PNG pictures, included by this folder's CMakeLists.txt.
if(TARGET kovra_png)
  add_suite_test(front_end_png_test ${CMAKE_CURRENT_LIST_DIR}/front_end_png_test.cpp LIBS kovra_png)
endif()
if(TARGET test_support)
  add_suite_test(front_end_reference_test ${CMAKE_CURRENT_LIST_DIR}/front_end_reference_test.cpp
    LIBS test_support)
endif()
if(TARGET kovra_front_ends)
  add_suite_test(front_end_key_script_test ${CMAKE_CURRENT_LIST_DIR}/front_end_key_script_test.cpp
    LIBS kovra_front_ends)
  add_suite_test(front_end_headless_test ${CMAKE_CURRENT_LIST_DIR}/front_end_headless_test.cpp
    LIBS kovra_front_ends)
endif()
if(TARGET kovra_front_ends)
  add_suite_test(front_end_options_test ${CMAKE_CURRENT_LIST_DIR}/front_end_options_test.cpp
    LIBS kovra_front_ends)
endif()
if(TARGET kovra_front_ends)
  add_executable(front_end_window_probe ${CMAKE_CURRENT_LIST_DIR}/front_end_window_probe.cpp)
  target_link_libraries(front_end_window_probe PRIVATE kovra_front_ends)
  find_package(X11 QUIET)
  if(X11_FOUND)
    add_suite_test(front_end_window_test ${CMAKE_CURRENT_LIST_DIR}/front_end_window_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/front_end_window_close.cpp
      LIBS kovra_front_ends X11::X11)
    add_dependencies(front_end_window_test front_end_window_probe)
    target_compile_definitions(front_end_window_test PRIVATE
      FRONT_END_WINDOW_PROBE="$<TARGET_FILE:front_end_window_probe>")
  endif()
endif()
