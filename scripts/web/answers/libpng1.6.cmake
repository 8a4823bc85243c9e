# libpng1.6's configure checks as emscripten's target answers them, recorded by scripts/web/build-deps.
set(HAVE_LD_VERSION_SCRIPT "1" CACHE INTERNAL "Test HAVE_LD_VERSION_SCRIPT")
