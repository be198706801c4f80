# zelvo_add_tool(<name> DESCRIPTION <text> FORM_SOURCES <files...> [RESOURCES <rc files...>])
# The form is a library of its own, so the native tests can drive it with fakes; on Windows the
# program adds main.cpp, the application manifest, the icon, the pictures and a version resource.
function(zelvo_add_tool name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "FORM_SOURCES;RESOURCES" ${ARGN})
  add_library(${name}_form STATIC ${ARG_FORM_SOURCES})
  target_link_libraries(${name}_form PUBLIC zelvo_common zelvo_ui)
  target_include_directories(${name}_form PUBLIC ${PROJECT_SOURCE_DIR})

  if(WIN32)
    set(TOOL_NAME ${name})
    set(TOOL_DESCRIPTION "${ARG_DESCRIPTION}")
    configure_file(${PROJECT_SOURCE_DIR}/assets/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)
    add_executable(${name} WIN32 main.cpp ${CMAKE_CURRENT_BINARY_DIR}/version.rc
                   ${PROJECT_SOURCE_DIR}/assets/common.rc ${ARG_RESOURCES})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/assets/common.rc PROPERTIES
      OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/manifest.xml;${PROJECT_SOURCE_DIR}/assets/app.ico;${PROJECT_SOURCE_DIR}/assets/logo.jpg;${PROJECT_SOURCE_DIR}/assets/help.png")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/assets)
    target_link_options(${name} PRIVATE -municode)
    target_link_libraries(${name} PRIVATE ${name}_form zelvo_ui_win32 zelvo_platform_win32)
    set_property(GLOBAL APPEND PROPERTY ZELVO_TOOLS ${name})
  endif()
endfunction()
