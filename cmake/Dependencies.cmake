# Every dependency comes from Debian packages (scripts/setup.sh); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Only the collision world and the maths are used; link just those two libraries.
add_library(vd_bullet INTERFACE)
target_include_directories(vd_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(vd_bullet INTERFACE BulletCollision LinearMath)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(vd_recast INTERFACE)
target_include_directories(vd_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vd_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Text (both apps lay out the same shaped text): FreeType, HarfBuzz, ICU's line breaking.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET icu-uc)

if(VD_BUILD_DESKTOP)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
  find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
endif()

if(VD_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
