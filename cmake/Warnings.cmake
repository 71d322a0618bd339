# Every target of ours links both: warnings on, and the arithmetic exactly as
# written (no fused multiply-add, no fast-math), so the sound has the same bits
# on every machine.
add_library(orvel_warnings INTERFACE)
target_compile_options(orvel_warnings INTERFACE -Wall -Wextra -Wshadow)
target_link_libraries(orvel_warnings INTERFACE orvel_numerics)

add_library(orvel_numerics INTERFACE)
target_compile_options(orvel_numerics INTERFACE -ffp-contract=off -fno-fast-math)
