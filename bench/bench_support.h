// What the wallet benchmarks share: processor time, and the least work any pass over a wallet
// needs, to compare their figures with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "base/file.h"
#include "store/cipher.h"

namespace ql::bench {

// Processor time of this thread, so that other programs on a shared machine count less.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double SecondsSince(double start) { return CpuSeconds() - start; }

// Reading the file once and decrypting blocks of the given sizes once each: the least work of
// any pass that reads those blocks. Seconds of processor time.
inline double ReadAndDecrypt(const std::u16string& path, std::span<const std::size_t> blockSizes,
                             const CipherKey& key) {
    const double start = CpuSeconds();
    File file;
    if (file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None)
        return 0;
    std::vector<uint8_t> chunk(1 << 20);
    std::size_t done = 0;
    std::size_t total = 0;
    while (file.Read(chunk.data(), chunk.size(), &done) == RECORD_OK || done > 0) {
        total += done;
        if (done < chunk.size()) break;
    }
    std::vector<uint8_t> block;
    for (std::size_t size : blockSizes) {
        if (block.size() < size) block.resize(size);
        (void)key.Decrypt(block.data(), size, block.data());
    }
    const double seconds = SecondsSince(start);
    if (total == 0) std::fprintf(stderr, "nothing read\n");
    return seconds;
}

}  // namespace ql::bench
