/* Preloaded into the game by tools/crash-trial. It counts the calls that change files of one data
 * folder (write, pwrite, ftruncate, fsync, fdatasync, rename, unlink) and, as the trial asks, either
 * writes down each one (observe) or kills the process with SIGKILL just before or just after the
 * chosen one (kill), so a trial stops the game at a precise moment of a save or a preference write.
 *
 *   WRITESHIM_DIR   the data folder (absolute, no trailing slash)
 *   WRITESHIM_LOG   observe: append one line per call ("N op path")
 *   WRITESHIM_KEEP  observe: a folder; each save renamed onto Pellworth.Data is copied there as
 *                   save-1, save-2, ... and the preference store after each commit as prefs-1, ...
 *   WRITESHIM_KILL  kill: "N before" or "N after"
 *   WRITESHIM_FAIL  "ENOSPC" or "EROFS": every call fails with that error instead (rename and
 *                   unlink too), as on a full disk or a read-only folder
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static const char* dir;
static size_t dirlen;
static long counter;
static long killAt = -1;
static int killAfter;
static int failErrno;
static int ready;

static void setup(void)
{
    if (ready) return;
    ready = 1;
    dir = getenv("WRITESHIM_DIR");
    dirlen = dir ? strlen(dir) : 0;
    const char* kill = getenv("WRITESHIM_KILL");
    if (kill) {
        char when[16] = {0};
        if (sscanf(kill, "%ld %15s", &killAt, when) == 2) killAfter = strcmp(when, "after") == 0;
    }
    const char* fail = getenv("WRITESHIM_FAIL");
    if (fail && strcmp(fail, "ENOSPC") == 0) failErrno = ENOSPC;
    if (fail && strcmp(fail, "EROFS") == 0) failErrno = EROFS;
}

static int inDir(const char* path)
{
    return dir && path && strncmp(path, dir, dirlen) == 0 && (path[dirlen] == '/' || path[dirlen] == 0);
}

static int fdPath(int fd, char* out, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, out, size - 1);
    if (n < 0) return 0;
    out[n] = 0;
    return 1;
}

static void note(const char* op, const char* path)
{
    const char* log = getenv("WRITESHIM_LOG");
    if (!log) return;
    int saved = errno;
    FILE* f = fopen(log, "a");
    if (f) {
        fprintf(f, "%ld %s %s\n", counter, op, path);
        fclose(f);
    }
    errno = saved;
}

static int endsWith(const char* path, const char* suffix)
{
    size_t n = strlen(path), m = strlen(suffix);
    return n >= m && strcmp(path + n - m, suffix) == 0;
}

static void copyFile(const char* from, const char* to)
{
    int saved = errno;
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to, "wb");
    char buf[65536];
    size_t n;
    while (in && out && (n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, out);
    if (in) fclose(in);
    if (out) fclose(out);
    errno = saved;
}

/* Observe: the save about to be renamed into place, as save-1, save-2, ... */
static void keepSave(const char* from, const char* to)
{
    const char* keep = getenv("WRITESHIM_KEEP");
    if (!keep || !endsWith(to, "/Pellworth.Data")) return;
    static int kept;
    char target[PATH_MAX];
    snprintf(target, sizeof target, "%s/save-%d", keep, ++kept);
    copyFile(from, target);
}

/* Observe: the preference store right after a transaction committed (its journal deleted), as
 * prefs-1, prefs-2, ... */
static void keepPrefs(const char* journal)
{
    const char* keep = getenv("WRITESHIM_KEEP");
    if (!keep || !endsWith(journal, "/prefs.db-journal")) return;
    static int kept;
    char store[PATH_MAX], target[PATH_MAX];
    snprintf(store, sizeof store, "%.*s", (int)(strlen(journal) - strlen("-journal")), journal);
    snprintf(target, sizeof target, "%s/prefs-%d", keep, ++kept);
    copyFile(store, target);
}

/* Counts one call on a file of the folder; 1 when it must fail instead of running. */
static int before(const char* op, const char* path)
{
    setup();
    if (!inDir(path)) return 0;
    ++counter;
    note(op, path);
    if (counter == killAt && !killAfter) raise(SIGKILL);
    if (failErrno) {
        errno = failErrno;
        return 1;
    }
    return 0;
}

static void after(const char* path)
{
    if (inDir(path) && counter == killAt && killAfter) raise(SIGKILL);
}

#define REAL(name) static __typeof__(&name) real_##name; if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

ssize_t write(int fd, const void* buf, size_t count)
{
    REAL(write);
    char path[PATH_MAX];
    if (fd <= 2 || !fdPath(fd, path, sizeof path)) return real_write(fd, buf, count);
    if (before("write", path)) return -1;
    ssize_t r = real_write(fd, buf, count);
    after(path);
    return r;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset)
{
    REAL(pwrite64);
    char path[PATH_MAX];
    if (!fdPath(fd, path, sizeof path)) return real_pwrite64(fd, buf, count, offset);
    if (before("pwrite", path)) return -1;
    ssize_t r = real_pwrite64(fd, buf, count, offset);
    after(path);
    return r;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) { return pwrite64(fd, buf, count, offset); }

int ftruncate64(int fd, off_t length)
{
    REAL(ftruncate64);
    char path[PATH_MAX];
    if (!fdPath(fd, path, sizeof path)) return real_ftruncate64(fd, length);
    if (before("ftruncate", path)) return -1;
    int r = real_ftruncate64(fd, length);
    after(path);
    return r;
}

int ftruncate(int fd, off_t length) { return ftruncate64(fd, length); }

int fsync(int fd)
{
    REAL(fsync);
    char path[PATH_MAX];
    if (!fdPath(fd, path, sizeof path)) return real_fsync(fd);
    if (before("fsync", path)) return -1;
    int r = real_fsync(fd);
    after(path);
    return r;
}

int fdatasync(int fd)
{
    REAL(fdatasync);
    char path[PATH_MAX];
    if (!fdPath(fd, path, sizeof path)) return real_fdatasync(fd);
    if (before("fdatasync", path)) return -1;
    int r = real_fdatasync(fd);
    after(path);
    return r;
}

int rename(const char* from, const char* to)
{
    REAL(rename);
    if (!inDir(to)) return real_rename(from, to);
    keepSave(from, to);
    if (before("rename", to)) return -1;
    int r = real_rename(from, to);
    after(to);
    return r;
}

int unlink(const char* path)
{
    REAL(unlink);
    if (!inDir(path)) return real_unlink(path);
    if (before("unlink", path)) return -1;
    int r = real_unlink(path);
    if (r == 0) keepPrefs(path);
    after(path);
    return r;
}
