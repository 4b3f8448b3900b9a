# The web build's libraries: built by scripts/web-deps.sh from Debian's source packages into
# one folder (VORRELLE_WEB_DEPS); OpenAL, WebGL 2 and the file system are emscripten's own.
# The targets carry the names the native build's find modules give, so that the parts link
# the same way on both.
set(VORRELLE_WEB_DEPS "" CACHE PATH "Folder of the web build's libraries (scripts/web-deps.sh prints it)")
if(NOT IS_DIRECTORY "${VORRELLE_WEB_DEPS}/include")
  message(FATAL_ERROR "VORRELLE_WEB_DEPS must name the folder scripts/web-deps.sh built, got \"${VORRELLE_WEB_DEPS}\"")
endif()
set(web_inc ${VORRELLE_WEB_DEPS}/include)
set(web_lib ${VORRELLE_WEB_DEPS}/lib)

function(vorrelle_web_library target)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(incs)
  foreach(i ${W_INCLUDES})
    list(APPEND incs ${web_inc}/${i})
  endforeach()
  set(libs)
  foreach(l ${W_LIBS})
    if(NOT EXISTS ${web_lib}/lib${l}.a)
      message(FATAL_ERROR "${web_lib}/lib${l}.a is missing: run scripts/web-deps.sh")
    endif()
    list(APPEND libs ${web_lib}/lib${l}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}" INTERFACE_LINK_LIBRARIES "${libs};${W_OPTIONS}")
endfunction()

vorrelle_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
vorrelle_web_library(nlohmann_json::nlohmann_json INCLUDES .)
vorrelle_web_library(glm::glm INCLUDES .)
vorrelle_web_library(PkgConfig::LIBZIP INCLUDES . LIBS zip z)
vorrelle_web_library(PkgConfig::SNDFILE INCLUDES . LIBS sndfile)
# GL comes from the page's WebGL 2 context (see engine/platform/web/include/epoxy/gl.h).
vorrelle_web_library(PkgConfig::EPOXY INCLUDES . OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/engine/platform/web/include)
vorrelle_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
add_library(vorrelle_bullet INTERFACE)
target_include_directories(vorrelle_bullet SYSTEM INTERFACE ${web_inc}/bullet)
foreach(l BulletSoftBody BulletDynamics BulletCollision LinearMath)
  target_link_libraries(vorrelle_bullet INTERFACE ${web_lib}/lib${l}.a)
endforeach()
add_library(vorrelle_stb INTERFACE)
target_include_directories(vorrelle_stb SYSTEM INTERFACE ${web_inc})

# Symmetric transfer between coroutines (the autoplayer's plans) needs wasm tail calls; libc++
# 13 has only the Coroutines TS header, which engine/core/Coroutine.h brings into std.
# Exceptions are caught (scene files, sequences), so they are built in.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-mtail-call -fexceptions)
if(NOT VORRELLE_STATIC)
  message(FATAL_ERROR "The web build links statically: configure it with -DVORRELLE_STATIC=ON")
endif()
