# minimal_wx_dialog: the peer of the wizard's resident memory and start-up time (scripts/bench).
if(TARGET n640_wx_toolkit)
  add_executable(minimal_wx_dialog ${CMAKE_CURRENT_LIST_DIR}/minimal_wx_dialog.cpp)
  target_link_libraries(minimal_wx_dialog PRIVATE n640_wx_toolkit)
endif()
