# The HTTP transport benchmark; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_executable(http_bench ${CMAKE_CURRENT_LIST_DIR}/HttpBench.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/../../tests/engine/http/LoopbackServer.cpp)
target_link_libraries(http_bench PRIVATE engine_http PkgConfig::HTTPLIB benchmark::benchmark_main project_options)

add_executable(http_body_bench ${CMAKE_CURRENT_LIST_DIR}/HttpBodyBench.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/../../tests/engine/http/LoopbackServer.cpp)
target_link_libraries(http_body_bench PRIVATE engine_http PkgConfig::HTTPLIB benchmark::benchmark_main
                                              project_options)

add_executable(download_decode_bench ${CMAKE_CURRENT_LIST_DIR}/DownloadDecodeBench.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/../../tests/engine/http/LoopbackServer.cpp)
target_link_libraries(download_decode_bench PRIVATE engine_http engine_media PkgConfig::HTTPLIB
                                                    benchmark::benchmark_main project_options)
