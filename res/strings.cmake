# String table of the res layer (texts in UTF-8, handed out as CP932).
list(APPEND RES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/string_table.cpp)
