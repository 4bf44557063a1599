# The app's frame, download and launch budgets beside their floors; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRAMES_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(FRAMES_X11 REQUIRED IMPORTED_TARGET x11)

add_executable(empty_program ${CMAKE_CURRENT_LIST_DIR}/support/EmptyProgram.cpp)

add_executable(frames_bench ${CMAKE_CURRENT_LIST_DIR}/app/FramesBench.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/support/AllocationCounter.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/../tests/engine/http/LoopbackServer.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/../tests/support/XServer.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/../tests/support/TiedProcess.cpp)
target_include_directories(frames_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(frames_bench PRIVATE player hub engine_http bench_catalogue CURL::libcurl
                                           PkgConfig::FRAMES_HTTPLIB PkgConfig::FRAMES_X11 benchmark::benchmark_main
                                           project_options)
add_dependencies(frames_bench storybook empty_program)
target_compile_definitions(frames_bench PRIVATE STORYBOOK_ASSETS="${PROJECT_SOURCE_DIR}/assets"
                                                STORYBOOK_CONTENT="${PROJECT_SOURCE_DIR}/server/content"
                                                STORYBOOK_BINARY="$<TARGET_FILE:storybook>"
                                                EMPTY_PROGRAM="$<TARGET_FILE:empty_program>")
