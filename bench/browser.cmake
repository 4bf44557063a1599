# The browser benchmark (real Chromium, content server on loopback); included from bench/CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_executable(browser_bench ${CMAKE_CURRENT_LIST_DIR}/browser/BrowserBench.cpp
                             ${PROJECT_SOURCE_DIR}/tests/server/ServerProcess.cpp
                             ${PROJECT_SOURCE_DIR}/tests/support/TiedProcess.cpp)
target_include_directories(browser_bench PRIVATE ${PROJECT_SOURCE_DIR})
find_package(GTest REQUIRED)  # the content-server helper of the tests reports through gtest
target_link_libraries(browser_bench PRIVATE platform PkgConfig::HTTPLIB GTest::gtest project_options)
add_dependencies(browser_bench content-server)
target_compile_definitions(browser_bench PRIVATE
  CONTENT_SERVER_BINARY="$<TARGET_FILE:content-server>"
  CONTENT_SERVER_CONTENT="${PROJECT_SOURCE_DIR}/server/content")
