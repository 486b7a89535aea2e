/* Frame times of the desktop program, measured from outside it: preloaded into the program, it
 * notes the time of every SDL_GL_SwapWindow and leaves out the time the program spends in
 * SDL_Delay (its frame cap), then writes, at exit, the median, 90th and 99th percentile of the
 * frames after the first FRAME_TIMES_SKIP (default 60) to FRAME_TIMES_OUT (default stderr).
 *   gcc -O2 -shared -fPIC bench/desktop/frame_times.c -o /tmp/frame_times.so -ldl
 *   FRAME_TIMES_OUT=f.txt LD_PRELOAD=/tmp/frame_times.so build/release/app/tallowby ... */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_FRAMES 100000

static double frames[MAX_FRAMES];
static int count = 0;
static double last = -1, slept = 0;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

void SDL_Delay(unsigned int ms) {
    static void (*real)(unsigned int) = 0;
    if (!real) real = (void (*)(unsigned int))dlsym(RTLD_NEXT, "SDL_Delay");
    double t0 = now_ms();
    real(ms);
    slept += now_ms() - t0;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*) = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    double t = now_ms();
    if (last >= 0 && count < MAX_FRAMES) frames[count++] = t - last - slept;
    last = t;
    slept = 0;
}

static int compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

__attribute__((destructor)) static void report(void) {
    const char* skipText = getenv("FRAME_TIMES_SKIP");
    int skip = skipText ? atoi(skipText) : 60;
    if (count <= skip) return;
    double* f = frames + skip;
    int n = count - skip;
    qsort(f, (size_t)n, sizeof(double), compare);
    const char* path = getenv("FRAME_TIMES_OUT");
    FILE* out = path ? fopen(path, "a") : stderr;
    if (!out) return;
    fprintf(out, "frames %d  median %.1f ms  p90 %.1f ms  p99 %.1f ms  max %.1f ms\n", n, f[n / 2], f[n * 90 / 100],
            f[n * 99 / 100], f[n - 1]);
    if (out != stderr) fclose(out);
}
