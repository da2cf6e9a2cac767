# zk_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [GUI])
# Registers one QtTest executable with CTest. Tests run headless.
function(zk_add_test)
  cmake_parse_arguments(T "GUI;LARGE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE zktestsupport Qt6::Test ${T_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen;ZOKAMO_RESOURCES=${ZK_RESOURCES_DIR};QT_LOGGING_RULES=qt.qpa.*=false")
  # Each test is labelled with its folder below tests/ (data, ledger, cli, ui, ...), and
  # the target tests_<folder> builds that folder's tests: ctest -L data, cmake --build . --target tests_data.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  if(NOT TARGET tests_${folder})
    add_custom_target(tests_${folder})
  endif()
  add_dependencies(tests_${folder} ${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900 LABELS ${folder})
  # LARGE: the same test once more with every list taken as a large one, read a page at a time.
  if(T_LARGE)
    add_test(NAME ${T_NAME}_large COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}_large PROPERTIES ENVIRONMENT "${env};ZOKAMO_LARGE_LIST_ROWS=0" TIMEOUT 900 LABELS ${folder})
  endif()
endfunction()

# Adds every folder below DIR that has a CMakeLists.txt, at any depth.
function(zk_add_test_dirs dir)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  foreach(d ${children})
    if(IS_DIRECTORY ${d})
      if(EXISTS ${d}/CMakeLists.txt)
        add_subdirectory(${d})
      else()
        zk_add_test_dirs(${d})
      endif()
    endif()
  endforeach()
endfunction()

# zk_add_layer(<target> [OBJECT] [FOLDERS <folders of src/>] [FILES <files of src/>]
#              [EXCLUDE <files of src/>] [LINKS <lower layers>] [WHOLE <lower layers>])
# One library per layer, holding the sources of its folders (and single files).
# Every layer includes from src/ ("data/Foo.h"), but sees only its own folders
# and those of the layers it links, directly or not: for every other header of
# src/ it finds first a stand-in of the same name in its private include root,
# whose #error names the rule. So an include running upwards (or sideways, to a
# layer it does not link) fails to compile, at the include line.
function(zk_add_layer target)
  cmake_parse_arguments(L "OBJECT" "" "FOLDERS;FILES;EXCLUDE;LINKS;WHOLE" ${ARGN})
  set(src ${PROJECT_SOURCE_DIR}/src)
  set(sources)
  set(visible ${L_FOLDERS} ${L_FILES})
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${src}/${folder}/*.cpp ${src}/${folder}/*.h ${src}/${folder}/*.ui)
    list(APPEND sources ${s})
  endforeach()
  foreach(file ${L_FILES})
    list(APPEND sources ${src}/${file})
  endforeach()
  foreach(file ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${src}/${file})
  endforeach()
  foreach(link ${L_LINKS} ${L_WHOLE})
    get_property(v GLOBAL PROPERTY ZK_LAYER_VISIBLE_${link})
    list(APPEND visible ${v})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY ZK_LAYER_VISIBLE_${target} ${visible})

  if(L_OBJECT)
    add_library(${target} OBJECT ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${src})
  if(L_LINKS)
    target_link_libraries(${target} PUBLIC ${L_LINKS})
  endif()
  # WHOLE: every object of the layer is linked, also those nothing refers to
  # (registrations made when the program starts).
  foreach(link ${L_WHOLE})
    target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${link}>")
  endforeach()

  # The stand-ins, searched before src/ by this layer's own files only.
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(GLOB_RECURSE headers RELATIVE ${src} CONFIGURE_DEPENDS ${src}/*.h)
  string(REPLACE ";" ", " seen "${visible}")
  foreach(header ${headers})
    set(allowed FALSE)
    foreach(v ${visible})
      if(header STREQUAL v OR header MATCHES "^${v}/")
        set(allowed TRUE)
        break()
      endif()
    endforeach()
    if(NOT allowed)
      file(WRITE ${root}/${header}
           "#error \"${header} belongs to a layer that ${target} does not link (it sees ${seen}); see docs/ARCHITECTURE.md\"\n")
    endif()
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE ${root})
endfunction()
