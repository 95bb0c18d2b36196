# Helpers shared by every folder.
#
# tavik_library(<name> [DEPS <targets>...])
#   A static library of every .cpp in the calling folder. Headers are reached
#   from the project root ("platform/am/am_object.h", "document/tavik_doc.h").
function(tavik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

option(TAVIK_UNITY_TESTS "Compile the test files a few to a unit" ON)

# tavik_test(<folder> [LIBS <targets>...] [ENV NAME=value] [EXCLUDE <files>...] [COST <seconds>])
#   One GoogleTest executable of every .cpp in tests/<folder> but the
#   EXCLUDE ones (programs of their own), registered with CTest test by
#   test; ENV is one NAME=value for their environment. COST, about what
#   one of its tests takes, lets a parallel run start the long ones first
#   where it has no times of its own yet (a fresh clone), rather than end
#   on them with the other cores idle.
function(tavik_test folder)
  cmake_parse_arguments(ARG "" "ENV;COST" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests find the source tree and the build as TAVIK_SOURCE_DIR_PATH and
  # TAVIK_BINARY_DIR_PATH. Discovery splits a list of environment settings,
  # so ENV takes one setting only.
  target_compile_definitions(${target} PRIVATE
    TAVIK_SOURCE_DIR_PATH="${PROJECT_SOURCE_DIR}" TAVIK_BINARY_DIR_PATH="${PROJECT_BINARY_DIR}")
  # Test files are compiled twelve to a unit: most of a test file's compile time
  # goes to the headers it shares with the others. Each file keeps its
  # helpers in a namespace of its own, TAVIK_TEST_FILE inside its anonymous
  # one, so that files of a unit do not clash.
  if(TAVIK_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12
                                               UNITY_BUILD_UNIQUE_ID TAVIK_TEST_FILE)
  else()
    target_compile_definitions(${target} PRIVATE TAVIK_TEST_FILE=this_file)
  endif()
  if(NOT tavik_qt IN_LIST ARG_LIBS)
    tavik_fixed_address(${target})
  endif()
  set(cost)
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  if(ARG_ENV)
    gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${ARG_ENV}" ${cost} DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "TAVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${cost} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# tavik_fixed_address(<target>)
#   Links a test program at a fixed address. CTest starts a program once per
#   test, and a sanitizer build of the whole system holds millions of
#   addresses (its check sites and globals) that a position-independent
#   program relocates at every start: half of a test's start-up time. The
#   code stays position-independent; only the link changes. Programs that
#   link Qt keep the default, as Qt asks for position-independent programs.
function(tavik_fixed_address target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()
