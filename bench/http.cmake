# http_bench: one CHttp request to the emulator on loopback against the curl command.
add_executable(http_bench ${CMAKE_CURRENT_LIST_DIR}/http_bench.cpp)
target_link_libraries(http_bench PRIVATE n640_net n640_sim n640_record n640_options
                                         benchmark::benchmark)
