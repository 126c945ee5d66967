# Helpers every folder uses, so that a library, a test or a benchmark is one line.
include_guard(GLOBAL)

# tillora_library(<target> [SHARED] SOURCES ... [DEPS ...] [PKG ...])
# Static by default. The source root is the include root: #include "platform/vb/Variant.h".
# PKG names pkg-config modules (imported targets PkgConfig::<name>).
function(tillora_library target)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS;PKG" ${ARGN})
  if(ARG_SHARED)
    add_library(${target} SHARED ${ARG_SOURCES})
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  foreach(pkg IN LISTS ARG_PKG)
    tillora_pkg(${pkg})
    target_link_libraries(${target} PUBLIC PkgConfig::${pkg})
  endforeach()
endfunction()

# tillora_pkg(<module>): an imported target PkgConfig::<module>, found once.
function(tillora_pkg module)
  if(NOT TARGET PkgConfig::${module})
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(${module} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  endif()
endfunction()

# tillora_test(<target> SOURCES ... [DEPS ...] [LABELS ...])
# One GoogleTest binary; each TEST is registered with ctest when ctest runs it.
function(tillora_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TILLORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TILLORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300)
endfunction()

# tillora_bench(<target> SOURCES ... [DEPS ...]): a Google Benchmark program, built, not run by CI.
function(tillora_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# tillora_subdirectories(): add every direct subfolder that has a CMakeLists.txt,
# so that tests/, bench/ and tools/ grow without anyone editing a shared list.
function(tillora_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
