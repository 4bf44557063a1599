# The window's drawing benchmarks; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render/RenderBench.cpp)
target_link_libraries(render_bench PRIVATE player window benchmark::benchmark_main project_options)
target_compile_definitions(render_bench PRIVATE STORYBOOK_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
