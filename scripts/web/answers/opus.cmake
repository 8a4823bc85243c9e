# opus's configure checks as emscripten's target answers them, recorded by scripts/web/build-deps.
set(AVX_SUPPORTED "" CACHE INTERNAL "Test AVX_SUPPORTED")
set(HAVE_CPUID_H "" CACHE INTERNAL "Have include cpuid.h")
set(HAVE_EMMINTRIN_H "" CACHE INTERNAL "Have include emmintrin.h")
set(HAVE_IMMINTRIN_H "1" CACHE INTERNAL "Have include immintrin.h")
set(HAVE_LIBM "1" CACHE INTERNAL "Have library m")
set(HAVE_SMMINTRIN_H "" CACHE INTERNAL "Have include smmintrin.h")
set(HAVE_XMMINTRIN_H "" CACHE INTERNAL "Have include xmmintrin.h")
