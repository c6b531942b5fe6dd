# How every target of ours is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_SHARED_LIBRARY_PREFIX "")

set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_CHECKED "-O0 -gdwarf-4 -g1 -D_GLIBCXX_ASSERTIONS -fstack-protector-strong \
-fsanitize=undefined -fno-sanitize=vptr -fsanitize-undefined-trap-on-error")

# The last one makes time_t 64 bits wide on x86 too.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601
                        __MINGW_USE_VC2005_COMPAT)
add_compile_options(-Wa,-mbig-obj)
add_link_options(-static)

add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE -Wall -Wextra -Werror)
# When it optimises, GCC 12 raises these falsely inside std::wstring.
target_compile_options(warnings INTERFACE
  $<$<CONFIG:Release>:-Wno-array-bounds -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread>)

# One precompiled header serves every target.
file(CONFIGURE OUTPUT pch.cpp CONTENT "")
add_library(pch OBJECT ${PROJECT_BINARY_DIR}/pch.cpp)
target_link_libraries(pch PRIVATE warnings)
set(PRECOMPILED_HEADERS ${PROJECT_SOURCE_DIR}/cmake/common.h)
target_precompile_headers(pch PRIVATE ${PRECOMPILED_HEADERS})

# stashbay_target(<name> STATIC|SHARED|EXECUTABLE SOURCES <globs> [USES <targets>] [PCH <target>])
# A glob is searched recursively unless it begins with "./".
function(stashbay_target name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PCH" "SOURCES;USES")
  set(sources)
  foreach(pattern IN LISTS arg_SOURCES)
    if(pattern MATCHES "^\\./(.*)")
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_MATCH_1})
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${pattern})
    endif()
    list(APPEND sources ${found})
  endforeach()

  if(kind STREQUAL "EXECUTABLE")
    add_executable(${name} ${sources})
    target_link_options(${name} PRIVATE -municode)
  else()
    add_library(${name} ${kind} ${sources})
  endif()
  if(NOT arg_PCH)
    set(arg_PCH pch)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${arg_PCH})
  target_link_libraries(${name} PRIVATE warnings PUBLIC ${arg_USES})

  # Each module of the checked build allocates against guard pages.
  if(CMAKE_BUILD_TYPE STREQUAL "Checked" AND NOT kind STREQUAL "STATIC")
    target_link_libraries(${name} PRIVATE guard_allocator)
  endif()
endfunction()

add_library(guard_allocator OBJECT EXCLUDE_FROM_ALL
            ${PROJECT_SOURCE_DIR}/tests/support/runtime/guard_allocator.cpp)
target_compile_options(guard_allocator PRIVATE -O2)
