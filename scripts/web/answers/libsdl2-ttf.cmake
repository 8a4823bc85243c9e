# libsdl2-ttf's configure checks as emscripten's target answers them, recorded by scripts/web/build-deps.
set(LIBC_IS_GLIBC "" CACHE INTERNAL "Have symbol __GLIBC__")
