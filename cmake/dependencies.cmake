# What we don't write ourselves. ./run puts it in place.

set(JSONCPP_DIR ${PROJECT_SOURCE_DIR}/build/deps/jsoncpp CACHE PATH "The sources of jsoncpp")
add_library(jsoncpp STATIC
            ${JSONCPP_DIR}/src/lib_json/json_reader.cpp
            ${JSONCPP_DIR}/src/lib_json/json_value.cpp
            ${JSONCPP_DIR}/src/lib_json/json_writer.cpp)
target_include_directories(jsoncpp SYSTEM PUBLIC ${JSONCPP_DIR}/include)

set(GOOGLETEST_DIR /usr/src/googletest CACHE PATH "The sources of GoogleTest")
add_library(gtest STATIC EXCLUDE_FROM_ALL
            ${GOOGLETEST_DIR}/googletest/src/gtest-all.cc
            ${GOOGLETEST_DIR}/googlemock/src/gmock-all.cc)
foreach(library googletest googlemock)
  target_include_directories(gtest SYSTEM PUBLIC ${GOOGLETEST_DIR}/${library}/include)
  target_include_directories(gtest PRIVATE ${GOOGLETEST_DIR}/${library})
endforeach()
target_compile_options(gtest PRIVATE -O1 -fno-sanitize=all)
