/*
 * Decides, for each disk-changing operation, whether the file layer proceeds, fails or only
 * pretends, counting operations from 1 and recording each in the trace. CheckFileFault finds the
 * one installed FileFaults through an atomic pointer that ScopedFileFaults sets and clears. Next
 * records the step, asks Decide, and turns a flush that would proceed into a drop when flushes are
 * skipped.
 */
#include "base/file_faults.h"

#include <atomic>

namespace ql {

namespace {
std::atomic<FileFaults*> installed{nullptr};
}

FaultVerdict FileFaults::Next(FileOp op, const std::u16string& path) {
    trace_.push_back({op, path});
    const FaultVerdict verdict = Decide(op);
    const bool flush = op == FileOp::Flush || op == FileOp::FlushFolder;
    return verdict == FaultVerdict::Proceed && flush && skipFlushes_ ? FaultVerdict::Drop : verdict;
}

FaultVerdict FileFaults::Decide(FileOp op) {
    ++count_;
    switch (mode_) {
        case Mode::None:
            return FaultVerdict::Proceed;
        case Mode::FailOnce:
            return count_ == failAt_ ? FaultVerdict::Fail : FaultVerdict::Proceed;
        case Mode::FailFromThen:
            return count_ >= failAt_ ? FaultVerdict::Fail : FaultVerdict::Proceed;
        case Mode::DiskFull:
            // Only writes fail from failAt on; other operations keep proceeding, and the first
            // refusal sets Fired.
            if (count_ < failAt_ || op != FileOp::Write) return FaultVerdict::Proceed;
            writeRefused_ = true;
            return FaultVerdict::Fail;
        case Mode::PowerLoss:
            if (count_ < failAt_) return FaultVerdict::Proceed;
            // With failAt 5: operation 5 tears if it is a write and is dropped otherwise, and
            // every later operation is dropped.
            return count_ == failAt_ && op == FileOp::Write ? FaultVerdict::Tear
                                                            : FaultVerdict::Drop;
    }
    return FaultVerdict::Proceed;
}

ScopedFileFaults::ScopedFileFaults(FileFaults& faults) { installed.store(&faults); }
ScopedFileFaults::~ScopedFileFaults() { installed.store(nullptr); }

FaultVerdict CheckFileFault(FileOp op, const std::u16string& path) {
    FileFaults* faults = installed.load(std::memory_order_relaxed);
    return faults ? faults->Next(op, path) : FaultVerdict::Proceed;
}

}  // namespace ql
