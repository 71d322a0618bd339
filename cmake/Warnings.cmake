# Every target of ours links this: warnings on, and the arithmetic exactly as written.
add_library(orvel_warnings INTERFACE)
target_compile_options(orvel_warnings INTERFACE
  -Wall -Wextra
  -ffp-contract=off
  -fno-fast-math)
