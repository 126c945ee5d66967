#pragma once
// A memory resource that lends a buffer held inside itself to the first request that
// fits while the buffer is free, and takes everything else from the heap. A recordset's
// rows are most often one row of a few values (a look-up by key): held this way they
// cost no allocation at all.
#include <cstddef>
#include <memory_resource>
#include <new>

namespace jet {

template <std::size_t Bytes>
class InlineFirstResource final : public std::pmr::memory_resource {
public:
    InlineFirstResource() = default;
    InlineFirstResource(const InlineFirstResource&) = delete;
    InlineFirstResource& operator=(const InlineFirstResource&) = delete;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (!m_lent && bytes <= Bytes && alignment <= alignof(std::max_align_t)) {
            m_lent = true;
            return m_buffer;
        }
        if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes);
        return ::operator new(bytes, std::align_val_t(alignment));
    }

    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        if (p == m_buffer) {
            m_lent = false;
        } else if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(p, bytes);
        } else {
            ::operator delete(p, bytes, std::align_val_t(alignment));
        }
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    alignas(std::max_align_t) std::byte m_buffer[Bytes];
    bool m_lent = false;
};

}  // namespace jet
