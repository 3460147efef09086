# qr_bench: the QR encoder against libqrencode (the peer, linked only here).
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(LIBQRENCODE IMPORTED_TARGET libqrencode)
endif()
if(LIBQRENCODE_FOUND)
  add_executable(qr_bench ${CMAKE_CURRENT_LIST_DIR}/qr_bench.cpp)
  target_link_libraries(qr_bench PRIVATE n640_qr n640_options benchmark::benchmark
                                         PkgConfig::LIBQRENCODE)
else()
  message(STATUS "libqrencode not found: qr_bench is not built")
endif()
