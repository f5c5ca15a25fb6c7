// Test helper for tests/tools/backup_interop.py: writes and reads backup
// files with BackupCrypto so an independent implementation can check them.
//   backup_interop_helper encrypt OUT PASSPHRASE PAYLOAD_FILE ITEM_COUNT
//   backup_interop_helper decrypt IN PASSPHRASE PAYLOAD_OUT

#include "crypto/BackupCrypto.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace quillvane;

namespace {

std::vector<std::uint8_t> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const char* path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error(std::string("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "encrypt" && argc == 6) {
            const auto payload = readFile(argv[4]);
            const auto file = BackupCrypto::encrypt(SecretBytes(payload), argv[3], std::stoll(argv[5]), systemNow());
            writeFile(argv[2], file);
            return 0;
        }
        if (command == "decrypt" && argc == 5) {
            const SecretBytes payload = BackupCrypto::decrypt(readFile(argv[2]), argv[3]);
            writeFile(argv[4], payload.view());
            return 0;
        }
        std::fprintf(stderr, "usage: %s encrypt OUT PASSPHRASE PAYLOAD_FILE ITEM_COUNT\n"
                             "       %s decrypt IN PASSPHRASE PAYLOAD_OUT\n",
                     argv[0], argv[0]);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "backup_interop_helper: %s\n", e.what());
        return 1;
    }
}
