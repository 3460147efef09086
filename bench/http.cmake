# http_bench: one CHttp request to the emulator on loopback against libcurl in the same process
# (a fresh handle per request).
find_package(CURL REQUIRED)
add_executable(http_bench ${CMAKE_CURRENT_LIST_DIR}/http_bench.cpp)
target_link_libraries(http_bench PRIVATE n640_net n640_sim n640_record n640_options
                                         CURL::libcurl benchmark::benchmark)
