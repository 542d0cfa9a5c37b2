// A test hook in the file layer: while a FileFaults object is installed, every operation that
// changes a disk (creating, writing, shortening, flushing, removing a file, flushing a folder)
// is counted and traced, and the chosen one fails or stops the process dead. Production never
// installs one; the file layer then pays one atomic load per operation.
#pragma once

#include <string>
#include <vector>

namespace ql {

enum class FileOp { Create, Write, SetEnd, Flush, Remove, FlushFolder };

// What the file layer does with one operation.
enum class FaultVerdict {
    Proceed,  // do it
    Fail,     // report the failure, change nothing
    Drop,     // report success, change nothing (the process is dead)
    Tear,     // a write lands half, then the process is dead
};

class FileFaults {
  public:
    enum class Mode {
        None,          // count and trace only
        FailOnce,      // the chosen operation fails, the rest proceed (a passing I/O error)
        FailFromThen,  // the chosen operation and all later ones fail (disk full, media gone)
        PowerLoss,     // the chosen write lands half, everything after is dropped silently
        DiskFull,      // every write from the chosen operation on fails; creating, shortening,
                       // flushing and removing files still work, as on a full disk
    };
    struct Step {
        FileOp op;
        std::u16string path;
    };

    FileFaults() = default;
    FileFaults(int failAt, Mode mode) : failAt_(failAt), mode_(mode) {}  // failAt counts from 1

    // Flushes are counted and traced but not made: the power loss here is simulated, and real
    // flushes only slow the tests down.
    void SkipFlushes() { skipFlushes_ = true; }

    int Operations() const { return count_; }
    // Whether the fault happened: the chosen operation was reached (on a full disk: a write
    // was refused).
    bool Fired() const {
        return mode_ == Mode::DiskFull ? writeRefused_ : mode_ != Mode::None && count_ >= failAt_;
    }
    bool PowerLost() const { return mode_ == Mode::PowerLoss && Fired(); }
    const std::vector<Step>& Trace() const { return trace_; }

    FaultVerdict Next(FileOp op, const std::u16string& path);

  private:
    FaultVerdict Decide(FileOp op);

    int failAt_ = 0;
    Mode mode_ = Mode::None;
    int count_ = 0;
    bool skipFlushes_ = false;
    bool writeRefused_ = false;
    std::vector<Step> trace_;
};

// Installs `faults` for the life of the scope. One at a time, for single-threaded tests.
class ScopedFileFaults {
  public:
    explicit ScopedFileFaults(FileFaults& faults);
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};

// The file layer's question before each operation: Proceed when no hook is installed.
FaultVerdict CheckFileFault(FileOp op, const std::u16string& path);

}  // namespace ql
