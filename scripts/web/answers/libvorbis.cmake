# libvorbis's configure checks as emscripten's target answers them, recorded by scripts/web/build-deps.
set(HAVE_LIBM "1" CACHE INTERNAL "Have library m")
