# The scene-file benchmark; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(scenefiles_bench ${CMAKE_CURRENT_LIST_DIR}/scenes/SceneFilesBench.cpp)
target_include_directories(scenefiles_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(scenefiles_bench PRIVATE engine_scenefile shell story benchmark::benchmark_main project_options)
target_compile_definitions(scenefiles_bench PRIVATE STORYBOOK_ASSETS="${PROJECT_SOURCE_DIR}/assets")
