// Makes file writes fail past a given size while a FileSizeLimit lives, where the platform has
// a per-process file-size limit (POSIX). QL_HAS_FILE_SIZE_LIMIT tells whether it exists.
#pragma once

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>

#define QL_HAS_FILE_SIZE_LIMIT 1

namespace ql {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace ql
#endif
