#include "models/SecretBytes.h"
#include "models/SecretMemory.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace quillvane;

namespace {

// AddressSanitizer turns mlock into a no-op that reports success, so what
// the lock limit does cannot be seen under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool mlockWorks = false;
#elif defined(__has_feature)
constexpr bool mlockWorks = !__has_feature(address_sanitizer);
#else
constexpr bool mlockWorks = true;
#endif

// The kernel's flags of the mapping that holds `address` (smaps' VmFlags:
// "lo" locked, "dd" left out of core dumps).
std::string vmFlagsOf(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream header(line);
        if (header >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
        } else if (inside && line.starts_with("VmFlags:")) {
            return line.substr(8) + " ";
        }
    }
    return {};
}

bool hasFlag(const std::string& flags, const char* flag)
{
    return flags.find(std::string(" ") + flag + " ") != std::string::npos;
}

// Sizes on both sides of every pooled size and of the pooled limit.
const std::vector<std::size_t> sizes{0, 1, 15, 16, 17, 100, 1000, 2048, 4095, 4096, 4097, 20000, 70000, 300000};

TEST(SecretMemory, BlocksAreAlignedWritableAndComeBackWiped)
{
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        void* first = secret_memory::allocate(size);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(first) % secret_memory::alignment, 0u);
        std::memset(first, 0xA5, size);
        secret_memory::deallocate(first, size);
        // The block just freed is the first one reused: it holds no byte of
        // what it held.
        auto* again = static_cast<std::uint8_t*>(secret_memory::allocate(size));
        EXPECT_TRUE(std::all_of(again, again + size, [](std::uint8_t b) { return b == 0; }));
        secret_memory::deallocate(again, size);
    }
}

TEST(SecretMemory, EveryBlockGoesBackAndBlocksDoNotOverlap)
{
    const std::size_t inUse = secret_memory::stats().blocksInUse;
    std::vector<SecretBytes> held;
    for (int round = 0; round < 40; ++round)
        for (const std::size_t size : sizes)
            held.push_back(SecretBytes(std::vector<std::uint8_t>(size, std::uint8_t(held.size()))));
    const auto empty = std::count_if(held.begin(), held.end(), [](const SecretBytes& b) { return b.isEmpty(); });
    EXPECT_EQ(secret_memory::stats().blocksInUse, inUse + held.size() - std::size_t(empty));
    for (std::size_t i = 0; i < held.size(); ++i)
        ASSERT_TRUE(std::all_of(held[i].view().begin(), held[i].view().end(),
                                [&](std::uint8_t b) { return b == std::uint8_t(i); }));
    held.clear();
    EXPECT_EQ(secret_memory::stats().blocksInUse, inUse);
}

TEST(SecretMemory, SecretsAreLeftOutOfCoreDumpsAndLockedInMemory)
{
    for (const std::size_t size : {std::size_t(32), std::size_t(100000)}) {
        const SecretBytes secret(std::vector<std::uint8_t>(size, 1));
        const std::string flags = vmFlagsOf(secret.view().data());
        SCOPED_TRACE(flags);
        EXPECT_TRUE(hasFlag(flags, "dd"));
        // Locked unless this process has already reached its lock limit.
        if (mlockWorks && secret_memory::stats().unlockedBytes == 0) {
            EXPECT_TRUE(hasFlag(flags, "lo"));
        }
    }
}

// Without CAP_IPC_LOCK, which root has and which lets it lock past the limit.
void dropLockCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    const std::uint32_t bit = 1u << (CAP_IPC_LOCK % 32);
    data[CAP_IPC_LOCK / 32].effective &= ~bit;
    data[CAP_IPC_LOCK / 32].permitted &= ~bit;
    ::syscall(SYS_capset, &header, data);
}

// In a child of its own: 4 MiB of secrets past a lock limit of 256 KiB.
int allocatePastTheLockLimit()
{
    dropLockCapability();
    const rlimit limit{256 * 1024, 256 * 1024};
    if (::setrlimit(RLIMIT_MEMLOCK, &limit) != 0)
        return 10;
    std::vector<SecretBytes> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(SecretBytes(std::vector<std::uint8_t>(60000, std::uint8_t(i))));
        held.push_back(SecretBytes(std::vector<std::uint8_t>(100, std::uint8_t(i))));
    }
    for (std::size_t i = 0; i < held.size(); ++i)
        if (!std::all_of(held[i].view().begin(), held[i].view().end(),
                         [&](std::uint8_t b) { return b == std::uint8_t(i / 2); }))
            return 11;
    if (secret_memory::stats().unlockedBytes == 0)
        return 12;
    // The last large block has a region of its own, mapped past the limit.
    const std::string flags = vmFlagsOf(held[held.size() - 2].view().data());
    if (!hasFlag(flags, "dd") || hasFlag(flags, "lo"))
        return 13;
    return 0;
}

TEST(SecretMemory, PastTheLockLimitSecretsStayUsableUnlocked)
{
    if (!mlockWorks)
        GTEST_SKIP() << "mlock is a no-op under AddressSanitizer";
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        ::_exit(allocatePastTheLockLimit());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not exit normally: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setrlimit, 11 contents, 12 all locked, 13 flags";
}

} // namespace
