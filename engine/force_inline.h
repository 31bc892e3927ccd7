// SPDX-License-Identifier: MIT
#pragma once

// For the few per-character routines of the conversion pass: without it the
// compiler keeps them out of line and a call per character costs more than the
// work itself.
#if defined(_MSC_VER)
#define GLYPHVEIL_FORCE_INLINE __forceinline
#elif defined(__GNUC__) || defined(__clang__)
#define GLYPHVEIL_FORCE_INLINE inline __attribute__((always_inline))
#else
#define GLYPHVEIL_FORCE_INLINE inline
#endif
