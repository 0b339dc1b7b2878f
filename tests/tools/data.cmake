# Tests of the data KOVRA ships with and of the tools that make it. Included from the
# CMakeLists.txt of this folder; paths are taken from this file's own folder.
add_suite_test(data_files_test
  ${CMAKE_CURRENT_LIST_DIR}/data_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_sample_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_fonts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_geometry_test.cpp
  LIBS model_grid screen_layout stroke_font_design kovra_graphics)
add_suite_test(data_settings_run_test ${CMAKE_CURRENT_LIST_DIR}/data_settings_run_test.cpp
  LIBS kovra_model kovra_files)
add_suite_test(data_map_pictures_test ${CMAKE_CURRENT_LIST_DIR}/data_map_pictures_test.cpp
  LIBS map_pictures screen_layout)
