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
