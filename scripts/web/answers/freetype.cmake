# freetype's configure checks as emscripten's target answers them, recorded by scripts/web/build-deps.
set(HAVE_FCNTL_H "1" CACHE INTERNAL "Have include fcntl.h")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "Have include unistd.h")
