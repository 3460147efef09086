# record_check_bench: ValidateRecord, and encoding plus the wizard's decoding, each against one
# byte-sum pass over the same record.
add_executable(record_check_bench ${CMAKE_CURRENT_LIST_DIR}/record_check_bench.cpp)
target_link_libraries(record_check_bench PRIVATE n640_app n640_sim n640_record n640_options
                                                 benchmark::benchmark)
