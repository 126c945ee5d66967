/*
 * Implements VB array storage and the out-of-line parts of Variant. VArray keeps its elements in
 * one flat vector plus a (lower, upper) bound pair per dimension. Offset maps a list of indexes to
 * a position in that vector with the first index varying fastest, and every At overload goes
 * through it, so a bad subscript raises error 9. Variant's copy constructor deep-copies arrays,
 * and copy assignment reuses it. Type and TypeName switch on the index of the Storage alternative,
 * so both depend on the order of the alternatives in Storage.
 */
#include "platform/vb/Variant.h"

#include <limits>

#include "platform/vb/VbError.h"

namespace vb {

// ---- VArray ----

VArray::VArray(std::int32_t lbound, std::int32_t ubound) : VArray(std::vector<std::pair<std::int32_t, std::int32_t>>{{lbound, ubound}}) {}

VArray::VArray(std::vector<std::pair<std::int32_t, std::int32_t>> bounds) : m_bounds(std::move(bounds)) {
    // With no dimensions the array holds nothing, and any dimension with ubound < lbound
    // multiplies the total to 0. For example, bounds {(1,3),(0,1)} give 3 * 2 = 6 items.
    std::size_t total = m_bounds.empty() ? 0 : 1;
    for (auto [lo, hi] : m_bounds) {
        // Computed in 64 bits so that hi - lo + 1 cannot overflow, even for INT32_MIN..INT32_MAX.
        std::int64_t n = static_cast<std::int64_t>(hi) - lo + 1;
        total *= n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    m_items.resize(total);
}

std::int32_t VArray::LBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) Raise(err::kSubscriptOutOfRange);
    return m_bounds[dimension - 1].first;
}

std::int32_t VArray::UBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) Raise(err::kSubscriptOutOfRange);
    return m_bounds[dimension - 1].second;
}

// For bounds {(1,3),(0,1)} and indexes {2,1}: dimension 1 adds (2-1)*1 = 1 and the stride becomes
// 3; dimension 2 adds (1-0)*3 = 3, giving offset 4. A wrong number of indexes raises 9.
std::size_t VArray::Offset(const std::vector<std::int32_t>& indexes) const {
    if (indexes.size() != m_bounds.size()) Raise(err::kSubscriptOutOfRange);
    std::size_t offset = 0, stride = 1;
    for (std::size_t d = 0; d < m_bounds.size(); ++d) {
        auto [lo, hi] = m_bounds[d];
        if (indexes[d] < lo || indexes[d] > hi) Raise(err::kSubscriptOutOfRange);
        offset += static_cast<std::size_t>(indexes[d] - lo) * stride;
        stride *= static_cast<std::size_t>(hi - lo + 1);
    }
    return offset;
}

Variant& VArray::At(std::int32_t index) { return m_items[Offset({index})]; }
const Variant& VArray::At(std::int32_t index) const { return m_items[Offset({index})]; }
Variant& VArray::At(const std::vector<std::int32_t>& indexes) { return m_items[Offset(indexes)]; }
const Variant& VArray::At(const std::vector<std::int32_t>& indexes) const { return m_items[Offset(indexes)]; }

// For bounds {(1,3),(0,1)} the block is 3; a new ubound of 3 gives n = 4 and 12 items, and the
// existing 6 items keep their offsets. When n <= 0 the items are emptied, but the new ubound is
// still recorded.
void VArray::RedimPreserve(std::int32_t new_ubound) {
    if (m_bounds.empty()) {
        m_bounds.push_back({0, new_ubound});
        m_items.resize(new_ubound >= 0 ? static_cast<std::size_t>(new_ubound) + 1 : 0);
        return;
    }
    // The last dimension varies slowest, so growing it appends whole blocks.
    std::size_t block = 1;
    for (std::size_t d = 0; d + 1 < m_bounds.size(); ++d)
        block *= static_cast<std::size_t>(m_bounds[d].second - m_bounds[d].first + 1);
    auto& last = m_bounds.back();
    std::int64_t n = static_cast<std::int64_t>(new_ubound) - last.first + 1;
    last.second = new_ubound;
    m_items.resize(n > 0 ? block * static_cast<std::size_t>(n) : 0);
}

// ---- Variant ----

namespace {
// A Long is 32-bit, so wider values raise Overflow (6) instead of being truncated.
std::int32_t CheckedLong(long long i) {
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        Raise(err::kOverflow);
    return static_cast<std::int32_t>(i);
}
}  // namespace

Variant::Variant(long i) : m_value(CheckedLong(i)) {}
Variant::Variant(long long i) : m_value(CheckedLong(i)) {}

// Copying the shared_ptr alone would make both Variants alias one array. A null array pointer is
// copied as it is.
Variant::Variant(const Variant& other) {
    // Arrays copy by value, as VB assigns them; objects copy the reference.
    if (auto* a = std::get_if<std::shared_ptr<VArray>>(&other.m_value); a && *a)
        m_value = std::make_shared<VArray>(**a);
    else
        m_value = other.m_value;
}

// The self-check skips a needless deep copy. Building the copy first means that if the copy
// throws, *this is left unchanged.
Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Case numbers are positions in Storage. The array alternative reports Array | Variant, which is
// 8204.
VarType Variant::Type() const {
    switch (m_value.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Boolean;
    case 3: return VarType::Integer;
    case 4: return VarType::Long;
    case 5: return VarType::Single;
    case 6: return VarType::Double;
    case 7: return VarType::Currency;
    case 8: return VarType::Date;
    case 9: return VarType::String;
    case 10: return VarType::Object;
    case 11: return static_cast<VarType>(static_cast<int>(VarType::Array) | static_cast<int>(VarType::Variant));
    case 12: return VarType::Byte;
    }
    return VarType::Empty;
}

std::string Variant::TypeName() const {
    switch (m_value.index()) {
    case 0: return "Empty";
    case 1: return "Null";
    case 2: return "Boolean";
    case 3: return "Integer";
    case 4: return "Long";
    case 5: return "Single";
    case 6: return "Double";
    case 7: return "Currency";
    case 8: return "Date";
    case 9: return "String";
    case 10: {
        const auto& o = std::get<ObjectRef>(m_value);
        // A null reference reports "Nothing", as VB does.
        return o ? o->TypeName() : "Nothing";
    }
    case 11: return "Variant()";
    case 12: return "Byte";
    }
    return "Empty";
}

bool Variant::IsNothing() const {
    auto* o = std::get_if<ObjectRef>(&m_value);
    return o && !*o;
}

bool Variant::IsNumber() const {
    switch (Type()) {
    case VarType::Integer: case VarType::Long: case VarType::Single: case VarType::Double:
    case VarType::Currency: case VarType::Byte: case VarType::Boolean:
        return true;
    default:
        return false;
    }
}

// These accessors do no coercion. Raise never returns, so no return statement follows it.
const std::string& Variant::AsString() const {
    if (auto* s = std::get_if<std::string>(&m_value)) return *s;
    Raise(err::kTypeMismatch);
}

const ObjectRef& Variant::AsObject() const {
    if (auto* o = std::get_if<ObjectRef>(&m_value)) return *o;
    Raise(err::kTypeMismatch);
}

VArray& Variant::AsArray() {
    if (auto* a = std::get_if<std::shared_ptr<VArray>>(&m_value); a && *a) return **a;
    Raise(err::kTypeMismatch);
}

const VArray& Variant::AsArray() const {
    if (auto* a = std::get_if<std::shared_ptr<VArray>>(&m_value); a && *a) return **a;
    Raise(err::kTypeMismatch);
}

}  // namespace vb
