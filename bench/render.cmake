# The window's drawing benchmarks; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)

add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render/RenderBench.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/support/AllocationCounter.cpp)
target_include_directories(render_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(render_bench PRIVATE player window benchmark::benchmark_main project_options)
target_compile_definitions(render_bench PRIVATE STORYBOOK_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
                                                STORYBOOK_CONTENT_DIR="${PROJECT_SOURCE_DIR}/server/content")
