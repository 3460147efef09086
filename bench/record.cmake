# record_bench: the text conversions against iconv (glibc, SHIFT_JIS <-> ISO-2022-JP), and a
# whole record encoded, validated and decoded.
add_executable(record_bench ${CMAKE_CURRENT_LIST_DIR}/record_bench.cpp)
target_link_libraries(record_bench PRIVATE n640_record n640_options benchmark::benchmark)
