// qlwallet: the wallets of Quiverleaf Pro 5 from the command line.
#include <cstdio>
#include <cstring>

#include "base/version.h"

namespace {

int Usage() {
    std::fputs("usage: qlwallet --version\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("qlwallet (Quiverleaf Pro 5) %s\n", ql::kVersionText);
        return 0;
    }
    return Usage();
}
