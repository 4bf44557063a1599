# The backend's cache-read and unescape benchmark; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)

add_executable(backend_bench ${CMAKE_CURRENT_LIST_DIR}/backend/CacheReadBench.cpp)
target_link_libraries(backend_bench PRIVATE backend benchmark::benchmark_main project_options)
