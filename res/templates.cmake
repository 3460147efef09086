# Dialog templates of the res layer, and the lookup of every template by number.
list(APPEND RES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/startup_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dlg_error_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp)
