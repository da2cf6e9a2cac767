# Build options that the checks in .ci/run use. Included by the top-level CMakeLists.txt.

# Compiler warnings fail the build of the product (src/); the tests keep them as warnings.
option(ZK_WERROR "Treat compiler warnings as errors in the product's libraries and programs" OFF)

# A build with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh).
option(ZK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# ccache reuses a precompiled header only with these checks relaxed. Set here
# rather than in a ccache.conf, so that every build through ccache has them,
# also on a fresh machine.
if(ZK_PRECOMPILED_HEADERS)
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "CCACHE_SLOPPINESS")
      set(CMAKE_${lang}_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()

# Adds -Werror to every target defined in DIR and the folders below it.
function(zk_warnings_as_errors dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      target_compile_options(${t} PRIVATE -Werror)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    zk_warnings_as_errors(${d})
  endforeach()
endfunction()
