// SPDX-License-Identifier: MIT
// Runs a libFuzzer entry point over every file of the folders (or files) named
// on the command line, so fuzz targets double as regression tests without clang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
int RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "can't read %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file()) count += RunFile(entry.path());
        } else if (std::filesystem::is_regular_file(p)) {
            count += RunFile(p);
        } else {
            std::fprintf(stderr, "no corpus at %s\n", p.c_str());
            return 1;
        }
    }
    // An empty input always runs too.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("ran %d corpus inputs\n", count);
    // A corpus that went missing or empty would otherwise pass while testing nothing.
    if (count == 0) {
        std::fprintf(stderr, "the corpus holds no inputs\n");
        return 1;
    }
    return 0;
}
