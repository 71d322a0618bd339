# Platform choices shared by every target.
if(WIN32)
  # A user's Windows machine has no MinGW runtime: link it into every binary.
  add_link_options(-static -static-libgcc -static-libstdc++)
  if(ORVEL_MINGW_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${ORVEL_MINGW_PREFIX}")
    list(APPEND CMAKE_PREFIX_PATH "${ORVEL_MINGW_PREFIX}")
  endif()
endif()

set(ORVEL_SANITIZE "" CACHE STRING "Sanitizers for every target, as -fsanitize= takes them (empty: none)")
if(ORVEL_SANITIZE)
  add_compile_options(-fsanitize=${ORVEL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORVEL_SANITIZE})
endif()
