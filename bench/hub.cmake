# The menu hub benchmarks; included from bench/CMakeLists.txt. They build the menu scene from the tests'
# scene description, so they come only with the tests.
find_package(benchmark REQUIRED)
add_library(bench_catalogue STATIC ${CMAKE_CURRENT_LIST_DIR}/support/Catalogue.cpp)
target_include_directories(bench_catalogue PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_catalogue PRIVATE project_options)
if(TARGET menu_scene_support)
  find_package(simdjson REQUIRED)
  add_executable(hub_bench ${CMAKE_CURRENT_LIST_DIR}/hub/MenuBench.cpp ${CMAKE_CURRENT_LIST_DIR}/hub/GameDataBench.cpp)
  target_link_libraries(hub_bench PRIVATE menu_scene_support hub bench_catalogue simdjson::simdjson
                                          benchmark::benchmark_main project_options)
  add_executable(gamedata_once ${CMAKE_CURRENT_LIST_DIR}/hub/GameDataOnce.cpp)
  target_link_libraries(gamedata_once PRIVATE hub simdjson::simdjson project_options)
  add_dependencies(hub_bench gamedata_once)
  target_compile_definitions(hub_bench PRIVATE GAMEDATA_ONCE="$<TARGET_FILE:gamedata_once>")
endif()
