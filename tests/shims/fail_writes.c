/* Preloaded by the save and safe-file tests to make whole-file writes fail as a full or
   read-only disk would: with RPG_FAIL_WRITES=full every write() into a temporary file of a
   whole-file write fails with ENOSPC; with RPG_FAIL_WRITES=read-only making such a file fails
   with EROFS; with RPG_FAIL_WRITES=stall the first such write() writes half, makes the file
   named by RPG_FAIL_WRITES_MARK and sleeps, so a test can kill the writer in mid-write. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char TEMPORARY_MARK[] = ".rpg-write-";

static int failing(const char* how) {
  const char* mode = getenv("RPG_FAIL_WRITES");
  return mode && strcmp(mode, how) == 0;
}

static int is_temporary(int fd) {
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, target, sizeof target - 1);
  if (length < 0) return 0;
  target[length] = '\0';
  return strstr(target, TEMPORARY_MARK) != NULL;
}

ssize_t write(int fd, const void* data, size_t size) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (!real_write) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (failing("full") && is_temporary(fd)) {
    errno = ENOSPC;
    return -1;
  }
  if (failing("stall") && is_temporary(fd)) {
    ssize_t written = real_write(fd, data, size / 2 + 1);
    FILE* mark = fopen(getenv("RPG_FAIL_WRITES_MARK"), "w");
    if (mark) fclose(mark);
    sleep(60);
    return written;
  }
  return real_write(fd, data, size);
}

int mkstemp(char* name) {
  static int (*real_mkstemp)(char*);
  if (!real_mkstemp) real_mkstemp = (int (*)(char*))dlsym(RTLD_NEXT, "mkstemp");
  if (failing("read-only") && strstr(name, TEMPORARY_MARK)) {
    errno = EROFS;
    return -1;
  }
  return real_mkstemp(name);
}
