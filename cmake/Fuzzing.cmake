# The fuzzing tree: clang with libFuzzer. Every library is instrumented for
# coverage and checked by AddressSanitizer and UndefinedBehaviorSanitizer;
# only the fuzz targets link libFuzzer's driver (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORVEL_FUZZ needs clang's libFuzzer: configure with the linux-fuzz preset")
endif()

add_compile_options(-fsanitize=address,undefined,fuzzer-no-link
  -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)

# ctest finds the smoke runs only when testing is enabled at the top level.
enable_testing()
