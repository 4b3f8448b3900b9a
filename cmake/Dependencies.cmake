# Every library comes from the system (see packages.txt); nothing is fetched. The web build's
# come from Debian's source packages, built by scripts/web-deps.sh.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)

# Bullet's headers are not warning-clean; include them as system headers.
add_library(vorrelle_bullet INTERFACE)
target_include_directories(vorrelle_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(vorrelle_bullet INTERFACE ${BULLET_LINK_LIBRARIES})

add_library(vorrelle_stb INTERFACE)
target_include_directories(vorrelle_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
