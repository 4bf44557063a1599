# The story props benchmark; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(story_bench ${CMAKE_CURRENT_LIST_DIR}/story/PropsBench.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/support/AllocationCounter.cpp)
target_include_directories(story_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(story_bench PRIVATE story benchmark::benchmark_main project_options)
