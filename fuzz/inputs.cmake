# The per-input code of the fuzz targets, shared by the fuzzers and by the replay test.
if(NOT TARGET tarnwick_fuzz_inputs)
  add_library(tarnwick_fuzz_inputs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/image_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/library_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/symbol_input.cpp)
  target_include_directories(tarnwick_fuzz_inputs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(tarnwick_fuzz_inputs PUBLIC tarnwick_document_model)
  set_target_properties(tarnwick_fuzz_inputs PROPERTIES AUTOMOC OFF)
endif()
# The hex view's inputs. The paste drives the real control, so this one brings Qt; the arithmetic
# input uses only the control's Qt-free parts, which live in the same library.
if(NOT TARGET tarnwick_fuzz_view_inputs)
  add_library(tarnwick_fuzz_view_inputs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/hexmath_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paste_input.cpp)
  target_include_directories(tarnwick_fuzz_view_inputs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(tarnwick_fuzz_view_inputs PUBLIC tarnwick_hexview)
  set_target_properties(tarnwick_fuzz_view_inputs PROPERTIES AUTOMOC OFF)
endif()
