// SPDX-License-Identifier: MIT
// The yardstick for /FE: the plainest program that codes a whole page, every
// character of a UTF-8 file as a decimal reference ("&#12354;"), by a table
// lookup per character, read and written in one piece. Not a Google Benchmark:
// scripts/bench_whole_process.py runs it as a process beside /FE.
//   usage: glyphveil_lookup_loop SOURCE DEST
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Reference {
    char text[12];
    unsigned char length;
};

Reference table[0x10000];

void BuildTable() {
    for (unsigned code = 0; code < 0x10000; ++code)
        table[code].length = static_cast<unsigned char>(
            std::snprintf(table[code].text, sizeof table[code].text, "&#%u;", code));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE DEST\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) return 1;
    std::fseek(in, 0, SEEK_END);
    const long size = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    auto* source = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size) + 4));
    if (!source ||
        std::fread(source, 1, static_cast<std::size_t>(size), in) != static_cast<std::size_t>(size))
        return 1;
    std::fclose(in);
    std::memset(source + size, 0, 4);

    BuildTable();
    // At most 10 bytes ("&#1114111;") for each byte of input.
    auto* out = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) * 10 + 16));
    if (!out) return 1;
    char* next = out;
    const unsigned char* p = source;
    const unsigned char* end = source + size;
    while (p < end) {
        unsigned code = *p;
        if (code < 0x80) {
            p += 1;
        } else if (code < 0xE0) {
            code = ((code & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (code < 0xF0) {
            code = ((code & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        } else {
            code = ((code & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
                   (p[3] & 0x3F);
            p += 4;
        }
        if (code < 0x10000) {
            std::memcpy(next, table[code].text, sizeof table[code].text);
            next += table[code].length;
        } else {
            next += std::snprintf(next, 16, "&#%u;", code);
        }
    }
    std::FILE* dest = std::fopen(argv[2], "wb");
    if (!dest) return 1;
    const std::size_t length = static_cast<std::size_t>(next - out);
    const bool ok = std::fwrite(out, 1, length, dest) == length;
    return std::fclose(dest) == 0 && ok ? 0 : 1;
}
