# zelvo_add_tool(<name> DESCRIPTION <text> FORM_SOURCES <files...> [ICON <file.ico>] [RESOURCES <rc files...>])
# The form is a library of its own, so the native tests can drive it with fakes; on Windows the
# program adds main.cpp, the application manifest, the window icon (assets/app.ico unless the tool
# has its own), the pictures and a version resource, and registers itself in the global property
# ZELVO_TOOLS.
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
                   ${PROJECT_SOURCE_DIR}/assets/common.rc ${ARG_RESOURCES}
                   $<TARGET_OBJECTS:zelvo_terminate_handler>)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:zelvo_string_members>)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686" AND ZELVO_TRIM_LINK)
      # Only the called functions' unwind tables, and so only the called functions (trim-link.sh).
      set_property(TARGET ${name} PROPERTY CXX_LINKER_LAUNCHER bash ${PROJECT_SOURCE_DIR}/cmake/trim-link.sh)
    endif()
    set_source_files_properties(${PROJECT_SOURCE_DIR}/assets/common.rc PROPERTIES
      OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/manifest.xml;${PROJECT_SOURCE_DIR}/assets/logo.bmp;${PROJECT_SOURCE_DIR}/assets/help.bmp")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/assets)
    target_link_options(${name} PRIVATE -municode)
    target_link_libraries(${name} PRIVATE ${name}_form zelvo_ui_win32 zelvo_platform_win32)
    # The shipped program carries no debug sections (the static C++ runtime brings its own); its
    # symbols stay beside it in <program>.debug, linked by name for a debugger. Rewriting a program
    # stamps the time into its header unless SOURCE_DATE_EPOCH gives one: 0, as the link left it.
    set(rewrite ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${rewrite} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${name}> $<TARGET_FILE:${name}>.debug
      COMMAND ${rewrite} ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${name}>
      COMMAND ${rewrite} ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${name}>.debug $<TARGET_FILE:${name}>
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>
      VERBATIM)
    # Signed last, so that what is signed is the shipped file, and before anything takes its digest
    # (the launcher's list of trusted tools is made from the files as they are now).
    if(ZELVO_SIGN)
      add_custom_command(TARGET ${name} POST_BUILD
        COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/sign.sh $<TARGET_FILE:${name}> "${ARG_DESCRIPTION}"
        VERBATIM)
    endif()
    set_property(GLOBAL APPEND PROPERTY ZELVO_TOOLS ${name})
  endif()
endfunction()

# The programs the launcher fetches. A folder of one of them in the tree must build it.
set(ZELVO_FETCHED_PROGRAMS installer tweaker switcher dnshelper credentials)

# zelvo_after_all_tools(<command> [<args>...])
# Calls the command at the end of the top-level configure, when every tool folder, whatever its
# place among the add_subdirectory lines, has registered its program. The arguments are taken now.
function(zelvo_after_all_tools command)
  set(call "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL ${command}")
  foreach(arg IN LISTS ARGN)
    string(APPEND call " \"${arg}\"")
  endforeach()
  cmake_language(EVAL CODE "${call})")
endfunction()

# The registered programs, less the launcher. Stops the configure when a program of the suite has
# its folder in the tree but did not register: the launcher would never trust it.
function(zelvo_fetched_tools out)
  get_property(tools GLOBAL PROPERTY ZELVO_TOOLS)
  list(REMOVE_ITEM tools launcher)
  foreach(program IN LISTS ZELVO_FETCHED_PROGRAMS)
    if(EXISTS "${PROJECT_SOURCE_DIR}/${program}/CMakeLists.txt" AND NOT program IN_LIST tools)
      message(FATAL_ERROR "${program}/ is in the tree but builds no program: check that ${program} "
                          "is in the tool list of the top CMakeLists.txt and that it calls zelvo_add_tool(${program} ...).")
    endif()
  endforeach()
  set(${out} ${tools} PARENT_SCOPE)
endfunction()

# Deferred by the launcher: the header of the SHA-256 of every fetched tool this build makes,
# generated after those programs are linked, and made before the launcher is compiled.
function(zelvo_generate_tool_digests launcher header)
  zelvo_fetched_tools(tools)
  set(tool_files "")
  foreach(tool IN LISTS tools)
    list(APPEND tool_files "$<TARGET_FILE:${tool}>")
  endforeach()
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${header}" "-DFILES=${tool_files}" -P ${PROJECT_SOURCE_DIR}/cmake/tool_digests.cmake
    DEPENDS ${tools} ${PROJECT_SOURCE_DIR}/cmake/tool_digests.cmake
    COMMENT "Digests of the tools the launcher may fetch"
    VERBATIM)
  add_custom_target(${launcher}_tool_digests DEPENDS ${header})
  add_dependencies(${launcher} ${launcher}_tool_digests)
endfunction()

# Deferred by test programs that start every tool.
function(zelvo_depend_on_all_tools target)
  get_property(tools GLOBAL PROPERTY ZELVO_TOOLS)
  add_dependencies(${target} ${tools})
endfunction()
