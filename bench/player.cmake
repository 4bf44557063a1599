# The player benchmark; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(player_bench ${CMAKE_CURRENT_LIST_DIR}/player/PlayerBench.cpp)
target_link_libraries(player_bench PRIVATE player benchmark::benchmark_main project_options)
