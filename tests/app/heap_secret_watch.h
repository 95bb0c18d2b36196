// Looks for copies of a secret in the process's heap. While a watch is on,
// every heap block that is released is searched for the secret before the
// allocator takes it back, and every block made while the watch is on and
// still held when it ends is searched then; a copy in either counts. This
// rides on the sanitizer allocator's hooks; in a build without
// AddressSanitizer the heap and the anonymous memory of the process are
// searched page by page when the watch ends instead.
//
// The secret is kept inside the watch (an object on the stack), never on
// the heap, so the watch does not find itself.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIK_HEAP_HOOKS 1
// The sanitizer runtime's interface (its headers do not come with every
// compiler).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
void __sanitizer_print_stack_trace(void);
}
#else
#define TAVIK_HEAP_HOOKS 0
#endif

namespace heapwatch {

class HeapSecretWatch {
public:
    static constexpr std::size_t kMaxSecret = 32;

    explicit HeapSecretWatch(const char* secret) : length_(std::min(std::strlen(secret), kMaxSecret))
    {
        std::memcpy(secret_.data(), secret, length_);
#if TAVIK_HEAP_HOOKS
        InstallHooksOnce();
        Table().Clear();
        Active() = this;
#endif
    }
    ~HeapSecretWatch() { Stop(); }
    HeapSecretWatch(const HeapSecretWatch&) = delete;
    HeapSecretWatch& operator=(const HeapSecretWatch&) = delete;

    // Ends the watch; answers the copies found: in blocks released while it
    // was on, and in blocks still held (or, without the hooks, anywhere in
    // the heap).
    int Stop()
    {
        if (stopped_)
            return found_;
        stopped_ = true;
#if TAVIK_HEAP_HOOKS
        Active() = nullptr;
        LiveTable& table = Table();
        for (std::size_t i = 0; i < LiveTable::kSlots; ++i)
            if (table.ptr[i] > LiveTable::kTomb && Holds(reinterpret_cast<const unsigned char*>(table.ptr[i]), table.size[i]))
                ++found_;
        table.Clear();
#else
        found_ += ScanAnonymousMemory();
#endif
        return found_;
    }

private:
    bool Holds(const unsigned char* bytes, std::size_t size) const
    {
        if (length_ == 0 || size < length_)
            return false;
        for (std::size_t i = 0; i + length_ <= size; ++i)
            if (bytes[i] == static_cast<unsigned char>(secret_[0]) && std::memcmp(bytes + i, secret_.data(), length_) == 0)
                return true;
        return false;
    }

#if TAVIK_HEAP_HOOKS
    // The blocks made while a watch is on, by address; fixed storage, as the
    // hooks may not allocate.
    struct LiveTable {
        static constexpr std::size_t kSlots = 1u << 18;
        static constexpr std::uintptr_t kTomb = 1;
        std::uintptr_t ptr[kSlots];
        std::size_t size[kSlots];
        void Clear() { std::memset(ptr, 0, sizeof ptr); }
        static std::size_t Hash(std::uintptr_t p) { return (p >> 4) * 0x9E3779B97F4A7C15ull >> (64 - 18); }
        void Put(std::uintptr_t p, std::size_t n)
        {
            for (std::size_t i = Hash(p), tries = 0; tries < kSlots; i = (i + 1) & (kSlots - 1), ++tries)
                if (ptr[i] <= kTomb) {
                    ptr[i] = p;
                    size[i] = n;
                    return;
                }
        }
        void Remove(std::uintptr_t p)
        {
            for (std::size_t i = Hash(p), tries = 0; tries < kSlots && ptr[i] != 0; i = (i + 1) & (kSlots - 1), ++tries)
                if (ptr[i] == p) {
                    ptr[i] = kTomb;
                    return;
                }
        }
    };
    static LiveTable& Table()
    {
        static LiveTable* table = new LiveTable();
        return *table;
    }
    static HeapSecretWatch*& Active()
    {
        static HeapSecretWatch* active = nullptr;
        return active;
    }
    static void OnMalloc(const volatile void* p, std::size_t size)
    {
        if (Active())
            Table().Put(reinterpret_cast<std::uintptr_t>(p), size);
    }
    static void OnFree(const volatile void* p)
    {
        HeapSecretWatch* w = Active();
        if (!w || !p)
            return;
        Table().Remove(reinterpret_cast<std::uintptr_t>(p));
        const std::size_t size = __sanitizer_get_allocated_size(p);
        if (w->Holds(static_cast<const unsigned char*>(const_cast<const void*>(p)), size)) {
            ++w->found_;
            // Where the copy was let go, for whoever reads the failure.
            __sanitizer_print_stack_trace();
        }
    }
    static void InstallHooksOnce()
    {
        static const bool installed = [] {
            Table();
            return __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        }();
        (void)installed;
    }
#else
    // Every writable mapping without a file behind it but the stacks: the
    // heap, and the large blocks the allocator maps on their own.
    int ScanAnonymousMemory() const
    {
        int found = 0;
        std::ifstream maps("/proc/self/maps");
        std::string line;
        const auto here = reinterpret_cast<std::uintptr_t>(&line);
        while (std::getline(maps, line)) {
            std::istringstream in(line);
            std::string range, perms, offset, device, inode, path;
            in >> range >> perms >> offset >> device >> inode;
            std::getline(in >> std::ws, path);
            if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w')
                continue;
            if (!(path.empty() || path == "[heap]"))
                continue;
            const std::size_t dash = range.find('-');
            const std::uintptr_t begin = std::stoull(range.substr(0, dash), nullptr, 16);
            const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
            if (here >= begin && here < end)
                continue;
            if (Holds(reinterpret_cast<const unsigned char*>(begin), end - begin))
                ++found;
        }
        return found;
    }
#endif

    std::array<char, kMaxSecret> secret_{};
    std::size_t length_;
    int found_ = 0;
    bool stopped_ = false;
};

} // namespace heapwatch
