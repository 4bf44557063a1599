# The player benchmark; included from bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
add_executable(player_bench ${CMAKE_CURRENT_LIST_DIR}/player/PlayerBench.cpp)
target_link_libraries(player_bench PRIVATE player benchmark::benchmark_main project_options)

# The app on its scene files: frames on a story page and on the hub.
add_executable(app_bench ${CMAKE_CURRENT_LIST_DIR}/app/AppBench.cpp)
target_include_directories(app_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(app_bench PRIVATE player benchmark::benchmark_main project_options)
target_compile_definitions(app_bench PRIVATE STORYBOOK_ASSETS="${PROJECT_SOURCE_DIR}/assets"
                                             STORYBOOK_CONTENT="${PROJECT_SOURCE_DIR}/server/content")
