# cmake -DREGISTERED=<tool;tool...> -DFOLDERS=<folder;folder...> -DTREE=<scratch folder> -P fetched_tools_check.cmake
# Builds a scratch source tree holding the given tool folders, registers the given tools and asks
# for the launcher's list as the build does: a suite program whose folder is in the tree but which
# did not register must stop the configure.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/tool.cmake)
file(REMOVE_RECURSE "${TREE}")
foreach(folder IN LISTS FOLDERS)
  file(WRITE "${TREE}/${folder}/CMakeLists.txt" "")
endforeach()
set(PROJECT_SOURCE_DIR "${TREE}")
set_property(GLOBAL PROPERTY ZELVO_TOOLS ${REGISTERED})
zelvo_fetched_tools(tools)
message(STATUS "fetched tools: ${tools}")
