# The libraries of the Android build, made from the sources app/build.gradle fetched and checked
# (QUORVEX_THIRD_PARTY), under the target names the rest of the build uses on the desktop, where
# they come from the system through pkg-config and CMake's own packages.
if(NOT QUORVEX_THIRD_PARTY OR NOT EXISTS ${QUORVEX_THIRD_PARTY}/SDL2-2.30.9/CMakeLists.txt)
  message(FATAL_ERROR "QUORVEX_THIRD_PARTY must name the folder the Gradle build unpacks SDL2 and the rest "
                      "into (gradle -p android assembleDebug does); got '${QUORVEX_THIRD_PARTY}'")
endif()
set(tp ${QUORVEX_THIRD_PARTY})

# SDL and its libraries as shared libraries: SDL's activity loads each by name.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${tp}/SDL2-2.30.9 third-party/SDL2)

# Pictures are PNG: SDL_image's own decoder, no outside library.
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_INSTALL OFF CACHE BOOL "" FORCE)
foreach(format AVIF JXL TIF WEBP)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${tp}/SDL2_image-2.8.2 third-party/SDL2_image)

# Text through FreeType (SDL_ttf's own copy), without HarfBuzz shaping: the labels are laid out
# line by line by the engine.
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_INSTALL OFF CACHE BOOL "" FORCE)
add_subdirectory(${tp}/SDL2_ttf-2.22.0 third-party/SDL2_ttf)

# Sounds are MP3 (SDL_mixer's built-in decoder) and WAV; nothing else is built.
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MINIMP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MPG123 OFF CACHE BOOL "" FORCE)
foreach(format CMD FLAC GME MIDI MOD OPUS VORBIS WAVPACK)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${tp}/SDL2_mixer-2.8.0 third-party/SDL2_mixer)

set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${tp}/pugixml-1.14 third-party/pugixml EXCLUDE_FROM_ALL)
set(JSON_BuildTests OFF CACHE INTERNAL "")
set(JSON_Install OFF CACHE INTERNAL "")
add_subdirectory(${tp}/json third-party/json EXCLUDE_FROM_ALL)

# The desktop's names for them.
foreach(pair "SDL2|SDL2::SDL2;SDL2_image::SDL2_image;SDL2_ttf::SDL2_ttf;SDL2_mixer::SDL2_mixer"
             "QV_SDL|SDL2::SDL2" "QV_SDL_IMAGE|SDL2_image::SDL2_image" "QV_SDL_TTF|SDL2_ttf::SDL2_ttf"
             "QV_SDL_MIXER|SDL2_mixer::SDL2_mixer")
  string(REPLACE "|" ";" parts "${pair}")
  list(POP_FRONT parts name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${parts}")
endforeach()
