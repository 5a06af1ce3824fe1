/* Preloaded by safe_files.sh where it may not mount a small file system: write() to a
   whole-file writer's temporary file (".rpg-write-" in its name) fails as on a full disk
   (WRITE_FAULT=full), or writes half and then sleeps, so the test can kill the writer in the
   middle of its write (WRITE_FAULT=stall). Other files are written as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int is_temporary(int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, sizeof path - 1);
  if (length < 0) return 0;
  path[length] = '\0';
  return strstr(path, ".rpg-write-") != NULL;
}

ssize_t write(int fd, const void* data, size_t size) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (!real_write) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  const char* fault = getenv("WRITE_FAULT");
  if (fault && is_temporary(fd)) {
    if (strcmp(fault, "full") == 0) {
      errno = ENOSPC;
      return -1;
    }
    if (strcmp(fault, "stall") == 0) {
      ssize_t written = real_write(fd, data, size / 2 + 1);
      FILE* mark = fopen(getenv("WRITE_FAULT_MARK"), "w");
      if (mark) fclose(mark);
      sleep(60);
      return written;
    }
  }
  return real_write(fd, data, size);
}
