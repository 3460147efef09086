# Dialog templates of the res layer, and the lookup of every template by number.
list(APPEND RES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/startup_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_error_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/top_page_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stand_in_page_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logo_bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp)
