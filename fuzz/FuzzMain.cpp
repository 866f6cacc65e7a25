// A main for a harness without libFuzzer: runs it once on each file named, and on every regular
// file of each folder named (in name order), as libFuzzer replays a corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Feeds each input's bytes to the linked harness in turn within one process, so state the harness
// keeps carries over between inputs; exit status 1 means some file could not be opened.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Weak, so a harness that does not define it still links and the address is null, which main tests
// before calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

bool runFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    // The empty braces make the end-of-stream iterator; an empty file gives size 0 and still
    // reaches the harness.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int ran = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::error_code error;
        // With the error code, a missing path yields false instead of throwing, and runFile then
        // reports it.
        if (std::filesystem::is_directory(named, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto &entry : std::filesystem::directory_iterator(named, error)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            for (const auto &file : files) {
                // runFile stands left of && so that later files still run after one fails.
                ok = runFile(file) && ok;
                ++ran;
            }
        } else {
            ok = runFile(named) && ok;
            ++ran;
        }
    }
    std::printf("%d inputs run\n", ran);
    return ok ? 0 : 1;
}
