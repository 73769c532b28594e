/* The frame library: the list of frame kinds and the base names of the template sets.
   Every string is UTF-8 and owned by the library; callers copy what they keep and free
   nothing. */
#ifndef MIRVANEFDLL_H
#define MIRVANEFDLL_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(MIRVANEFDLL_BUILD)
#define MIRVANEFDLL_API __attribute__((visibility("default")))
#else
#define MIRVANEFDLL_API
#endif

typedef struct MirvaneStringList {
    int Count;
    const char* const* Strings;
} MirvaneStringList;

/* The frame kinds. The same list, with the same strings, on every call. */
MIRVANEFDLL_API const MirvaneStringList* MirvaneFrameLst(void);

/* The base name of the template set of (kind, variant): 0 frames, 3 stamps,
   4 photo-sticker frames, 5 effects; "" for any other kind. Never NULL. */
MIRVANEFDLL_API const char* MirvaneData(int kind, int variant);

#ifdef __cplusplus
}
#endif

#endif
