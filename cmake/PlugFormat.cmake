# The plug-in's source is compiled once per format: each format's library
# names the base class velmarra derives from and the header declaring it.
# NO_EDITOR: the base has no editor (its kHasEditor is false), and the build
# links the signal chain alone, no window system or image library.
function(orvel_add_plug name)
  cmake_parse_arguments(ARG "NO_EDITOR" "FORMAT_LIBRARY;BASE_HEADER;BASE_CLASS" "" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/plug/velmarra.cpp)
  target_compile_definitions(${name} PUBLIC
    "ORVEL_FORMAT_BASE_HEADER=\"${ARG_BASE_HEADER}\"" ORVEL_FORMAT_BASE=${ARG_BASE_CLASS})
  if(ARG_NO_EDITOR)
    target_link_libraries(${name} PUBLIC orvel_plug_dsp)
  else()
    target_link_libraries(${name} PUBLIC orvel_plug_common)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_FORMAT_LIBRARY} orvel_warnings)
endfunction()

# A plug-in module keeps its own handle, given by the library's load
# notification where the platform has one (the resources are found through it).
function(orvel_module_load_notification module)
  if(WIN32)
    target_sources(${module} PRIVATE ${PROJECT_SOURCE_DIR}/core/ModuleLoadWin32.cpp)
  endif()
endfunction()
