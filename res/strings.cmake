# Texts of the res layer (written in UTF-8, handed out as CP932): the string table and the
# fixed texts that have no number in it.
list(APPEND RES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/string_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_texts.cpp)
