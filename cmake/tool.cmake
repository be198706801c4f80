# zelvo_add_tool(<name> DESCRIPTION <text> FORM_SOURCES <files...> [ICON <file.ico>] [RESOURCES <rc files...>])
# The form is a library of its own, so the native tests can drive it with fakes; on Windows the
# program adds main.cpp, the application manifest, the window icon (assets/app.ico unless the tool
# has its own), the pictures and a version resource.
function(zelvo_add_tool name)
  cmake_parse_arguments(ARG "" "DESCRIPTION;ICON" "FORM_SOURCES;RESOURCES" ${ARGN})
  add_library(${name}_form STATIC ${ARG_FORM_SOURCES})
  target_link_libraries(${name}_form PUBLIC zelvo_common zelvo_ui)
  target_include_directories(${name}_form PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY ZELVO_TOOL_FORMS ${name}_form)

  if(WIN32)
    set(TOOL_NAME ${name})
    set(TOOL_DESCRIPTION "${ARG_DESCRIPTION}")
    configure_file(${PROJECT_SOURCE_DIR}/assets/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)
    # Each program's icon is its resource 1; a tool with an icon of its own names it here.
    if(ARG_ICON)
      get_filename_component(TOOL_ICON "${ARG_ICON}" ABSOLUTE)
    else()
      set(TOOL_ICON "${PROJECT_SOURCE_DIR}/assets/app.ico")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/assets/icon.rc.in ${CMAKE_CURRENT_BINARY_DIR}/icon.rc @ONLY)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/icon.rc PROPERTIES OBJECT_DEPENDS "${TOOL_ICON}")
    add_executable(${name} WIN32 main.cpp ${CMAKE_CURRENT_BINARY_DIR}/version.rc ${CMAKE_CURRENT_BINARY_DIR}/icon.rc
                   ${PROJECT_SOURCE_DIR}/assets/common.rc ${ARG_RESOURCES})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/assets/common.rc PROPERTIES
      OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/manifest.xml;${PROJECT_SOURCE_DIR}/assets/logo.jpg;${PROJECT_SOURCE_DIR}/assets/help.png")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/assets)
    target_link_options(${name} PRIVATE -municode)
    target_link_libraries(${name} PRIVATE ${name}_form zelvo_ui_win32 zelvo_platform_win32)
    set_property(GLOBAL APPEND PROPERTY ZELVO_TOOLS ${name})
  endif()
endfunction()
